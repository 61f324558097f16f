/*
 * Builds property lists as raw bytes. The binary makers encode each object separately and refer to
 * other objects by their index in the list; binaryPlist then joins them into header, objects,
 * offset table and trailer. Object 0 is the top, so every structure starts there.
 */
#include "support/HostilePlists.h"

namespace HostilePlists {

namespace {

void appendBigEndian(QByteArray& out, quint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// An array of up to 14 references.
QByteArray arrayOf(const QList<int>& references)
{
    // The low four bits hold the count: two references give 0xA2. A value of 15 there would
    // announce a separate count, hence the limit of 14.
    QByteArray object(1, char(0xA0 | references.size()));
    for (int reference : references)
        appendBigEndian(object, quint64(reference), 2);
    return object;
}

const QByteArray kSmallInteger("\x10\x07", 2);

} // namespace

QByteArray binaryPlist(const QList<QByteArray>& objects)
{
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(quint64(out.size()));
        out.append(object);
    }
    // Offsets count from the start of the data, header included, so the first object lies at 8.
    const quint64 table = quint64(out.size());
    for (quint64 offset : offsets)
        appendBigEndian(out, offset, 4);
    // The trailer is 32 bytes: these six, two widths and three 8-byte numbers.
    out.append(QByteArray(6, '\0'));
    out.append(char(4)); // offset width
    out.append(char(2)); // reference width
    appendBigEndian(out, quint64(objects.size()), 8);
    appendBigEndian(out, 0, 8); // top object
    appendBigEndian(out, table, 8);
    return out;
}

QByteArray deepXml(int levels)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + "<integer>1</integer>" + QByteArray("</array>").repeated(levels) + "</plist>";
}

QByteArray deepBinary(int levels)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.append(arrayOf({i + 1}));
    // With 3 levels the arrays are objects 0 to 2, and this integer is object 3, which the last
    // array refers to. References are two bytes wide, so levels must stay within 65535.
    objects.append(kSmallInteger);
    return binaryPlist(objects);
}

QByteArray sharedReferenceBomb(int levels)
{
    QList<QByteArray> objects;
    // With 3 levels, four stored objects expand to 7 arrays and 8 integers.
    for (int i = 0; i < levels; ++i)
        objects.append(arrayOf({i + 1, i + 1}));
    objects.append(kSmallInteger);
    return binaryPlist(objects);
}

QByteArray cyclicBinary()
{
    return binaryPlist({arrayOf({1, 0}), kSmallInteger});
}

} // namespace HostilePlists
