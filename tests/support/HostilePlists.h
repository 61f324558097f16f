#pragma once
#include <QByteArray>
#include <QList>

// Property lists made to hurt a reader: too deep, too large once expanded,
// or referring to themselves.
namespace HostilePlists {

// <plist><array><array>… `levels` deep around one integer.
QByteArray deepXml(int levels);
// A binary list of `levels` one-element arrays, each inside the previous.
QByteArray deepBinary(int levels);
// `levels` arrays of two references to the next one: a few hundred bytes
// that stand for 2^(levels+1) values.
QByteArray sharedReferenceBomb(int levels);
// A binary array that holds itself.
QByteArray cyclicBinary();
// A binary list of the given encoded objects (references two bytes wide),
// whose top object is the first.
QByteArray binaryPlist(const QList<QByteArray>& objects);

} // namespace HostilePlists
