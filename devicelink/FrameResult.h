#pragma once
// The result of one request/reply exchange with the controller.

enum eFrameResult {
    FR_OK = 0,           // the reply passed every test of its frame
    FR_BAD_REPLY = 1,    // wrong length, CRC, function code or echo
    FR_NO_REPLY = 2,     // line closed, request not written whole, or nothing arrived
    FR_DEVICE_ERROR = 3, // the device answered with its error reply
    FR_PWD_REFUSED = 4,  // the device refused the password (extended protocol)
};
