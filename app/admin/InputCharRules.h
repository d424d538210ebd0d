#pragma once
// Which characters the administration accepts in what it writes to the user table: user names
// take ASCII letters, digits and "-_@$&%#"; passwords take ASCII letters and digits only. A
// password therefore never begins like the stored hash form, and a name never holds the blanks
// and line feeds that the login check removes from stored names.
#include <QString>

enum class InputCharMode : int {
    Password = 0,
    UserName = 1,
};

class InputCharRules {
public:
    // True when every character of text is accepted in the mode; an empty text is accepted.
    static bool AcceptsAll(const QString& text, InputCharMode mode);
    static bool Accepts(QChar c, InputCharMode mode);
};
