#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// Reads an XML property list into the QVariant tree of PropertyList.h.
// Structure is strict: a document that is not well-formed, an unknown element,
// a key without a value, or a list beyond the limits of PropertyListLimits.h
// gives nothing and an error. Values are strict too, but locally: a value whose
// text does not parse (an integer "abc" or beyond 64 bits, an impossible date,
// bad Base64) is left out, as if its key were absent, and the rest is kept.
std::optional<QVariant> parseXmlPropertyList(const QByteArray& data, QString* error);

} // namespace platform
