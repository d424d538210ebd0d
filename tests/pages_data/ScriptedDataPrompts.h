#pragma once
// The data-management page's questions answered from a script: confirmations by kind (yes
// unless an answer says otherwise), and set paths for the documents it exports and imports.
#include <QString>

#include <map>
#include <vector>

#include "pages/DataPagePrompts.h"

namespace datapages {

class ScriptedDataPrompts : public DataPagePrompts {
public:
    bool Confirm(int kind, const QString& message) override
    {
        asked.push_back(kind);
        messages.push_back(message);
        const auto answer = answers.find(kind);
        return answer == answers.end() || answer->second;
    }
    QString SaveDocumentPath(Document document, const QString&, const QString& proposedName) override
    {
        proposed = proposedName;
        savedAs = document;
        return savePath;
    }
    QString OpenDocumentPath(const QString&) override { return openPath; }

    std::map<int, bool> answers;
    std::vector<int> asked;
    std::vector<QString> messages;
    QString savePath;
    QString openPath;
    QString proposed;
    Document savedAs = Document::Txt;
};

} // namespace datapages
