#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs' labels and buttons, the edit
// boxes' context menus) in the UI language: installs Qt's translation of that language on the
// application and swaps it when the language changes. English needs none; a language whose
// translation file is missing keeps Qt's English texts. The program's own texts are not its
// business: they come from the UI-text table, or stand fixed where the program gives them.
#include <QString>
#include <QTranslator>

class QtTranslationLoader {
public:
    // Starts in the program's start-up language, Chinese, so that the boxes shown before the
    // login speak it too. `folder` holds the qtbase_<language>.qm files.
    explicit QtTranslationLoader(QString folder = DefaultFolder());
    ~QtTranslationLoader();
    QtTranslationLoader(const QtTranslationLoader&) = delete;
    QtTranslationLoader& operator=(const QtTranslationLoader&) = delete;

    // Qt's texts in `language` (a UiLanguage) from now on; false when its translation could
    // not be read (Qt's English texts then).
    bool Load(int language);

    // Where Qt's installation keeps its translations.
    static QString DefaultFolder();

private:
    QString m_folder;
    QTranslator m_translator;
    int m_nLanguage = -1;   // none yet
    bool m_bLoaded = false; // the last Load's answer
};
