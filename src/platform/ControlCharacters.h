#pragma once
#include <QChar>

namespace platform {

// A character that no file the program writes can carry as it is: a control
// character other than tab, newline and carriage return (which desktop
// entries and property lists escape or keep), or a Unicode noncharacter that
// XML forbids. Names holding one are written without it, and a file name
// made from such a name has it replaced, so that every file about one thing
// (its folder, its desktop entry, its Info.plist) names it the same way.
inline bool isUnwritableCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u == '\t' || u == '\n' || u == '\r')
        return false;
    return c.category() == QChar::Other_Control || u == 0xfffe || u == 0xffff;
}

} // namespace platform
