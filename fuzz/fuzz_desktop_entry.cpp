// Desktop entries: read (values, lists, the Exec line); and any text written
// as a value or an Exec argument reads back as itself, less the characters no
// entry can carry, on one line.
#include "FuzzTarget.h"
#include "platform/ControlCharacters.h"
#include "platform/DesktopEntryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    const platform::DesktopEntryFile entry = platform::DesktopEntryFile::parse(input);
    for (auto it = entry.values.cbegin(); it != entry.values.cend(); ++it)
        entry.list(it.key());
    entry.execArguments();

    const QString text = QString::fromUtf8(input);
    QString writable;
    for (const QChar c : text)
        if (!platform::isUnwritableCharacter(c))
            writable += c;

    const QString value = platform::DesktopEntryFile::escapeValue(text);
    FUZZ_EXPECT(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')));
    const auto read = platform::DesktopEntryFile::parse("[Desktop Entry]\nName=" + value.toUtf8() + "\n");
    FUZZ_EXPECT(read.value(QStringLiteral("Name")) == writable);

    const QString argument = platform::DesktopEntryFile::escapeExecArgument(text);
    FUZZ_EXPECT(!argument.contains(QLatin1Char('\n')) && !argument.contains(QLatin1Char('\r')));
    const auto exec = platform::DesktopEntryFile::parse("[Desktop Entry]\nExec=open " + argument.toUtf8() + "\n");
    const auto arguments = exec.execArguments();
    FUZZ_EXPECT(arguments.has_value() && arguments->size() == 2);
    FUZZ_EXPECT(QString(arguments->at(1)).replace(QStringLiteral("%%"), QStringLiteral("%")) == writable);
    return 0;
}
