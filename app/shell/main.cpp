// vurn: the service tool for the ZUNT elevator controllers.
#include "app/shell/CKVTDlg_2App.h"

int main(int argc, char** argv)
{
    CKVTDlg_2App theApp;
    return theApp.InitInstance(argc, argv);
}
