#include "model/AppState.h"
#include "platform/Log.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelle"));
    QApplication::setQuitOnLastWindowClosed(false);
    AppState state;
    platform::log(QStringLiteral("%1 famille(s), %2 profil(s) pour %3")
                      .arg(state.families().size())
                      .arg(state.profiles().size())
                      .arg(state.selectedFamily().label));
    return app.exec();
}
