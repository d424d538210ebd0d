#include "app/shell/QtTranslationLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <cstdio>
#include <utility>

#include "records/Enums.h"

namespace {

// The suffix of Qt's translation file of a UI language; none for English, which is Qt's own,
// and for the user-defined language, whose texts start as a copy of the English ones.
QString FileSuffixOf(int language) { return language == LANG_CHINESE ? QStringLiteral("zh_CN") : QString(); }

} // namespace

QtTranslationLoader::QtTranslationLoader(QString folder) : m_folder(std::move(folder)) { Load(LANG_CHINESE); }

// The translator leaves the application by itself when it is destroyed.
QtTranslationLoader::~QtTranslationLoader() = default;

QString QtTranslationLoader::DefaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool QtTranslationLoader::Load(int language)
{
    // Every swap tells each window to translate itself again: only a change is worth that.
    if (language == m_nLanguage)
        return m_bLoaded;
    m_nLanguage = language;
    QCoreApplication::removeTranslator(&m_translator);
    const QString suffix = FileSuffixOf(language);
    if (suffix.isEmpty()) {
        m_bLoaded = true;
        return true;
    }
    // The exact file only: QTranslator would otherwise settle for a file of a wider language.
    const QString file = QDir(m_folder).filePath(QStringLiteral("qtbase_%1.qm").arg(suffix));
    m_bLoaded =
        QFileInfo(file).isFile() && m_translator.load(file) && QCoreApplication::installTranslator(&m_translator);
    if (!m_bLoaded)
        std::fprintf(stderr, "vurn: %s cannot be read; Qt's own texts stay in English.\n", qPrintable(file));
    return m_bLoaded;
}
