#pragma once
// What the screen renderers share: the folder the pictures go to, and a main
// that renders each language into it.
#include "i18n/Language.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace screens {

inline QString& outputFolder()
{
    static QString folder;
    return folder;
}

// Writes OUTDIR/<name>.png and prints its path.
inline void save(const QImage& image, const QString& name)
{
    const QString path = outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (image.save(path))
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// `program OUTDIR`: renders every language into OUTDIR.
inline int renderEachLanguage(int argc, char** argv, void (*render)(Language))
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    outputFolder() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder());
    for (Language language : Languages::allCases())
        render(language);
    return 0;
}

} // namespace screens
