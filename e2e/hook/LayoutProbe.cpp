// What the journeys under e2e/ click: with CORVELLE_E2E_LAYOUT naming a file,
// the program writes there, whenever it changes, one line per visible widget,
// menu action and list item, with its place on the screen and the names a
// person or an assistive tool would find it by. Without the variable nothing
// runs. Linked into the program by e2e/CMakeLists.txt, which is why it lives
// here and not among the sources of the application.
//
// Line format (tab-separated, tabs and newlines in texts become spaces):
//   x  y  width  height  window-title  class  object-name  accessible-name  text  tooltip
//   accessible-description

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

QString flat(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.remove(QLatin1Char('&'));
    return text;
}

QString line(const QRect& r, const QString& window, const char* cls, const QString& object,
             const QString& accessible, const QString& text, const QString& tooltip,
             const QString& description = {})
{
    return QStringLiteral("%1\t%2\t%3\t%4\t").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        + QStringList{flat(window), QLatin1String(cls), flat(object), flat(accessible), flat(text), flat(tooltip),
                      flat(description)}.join(QLatin1Char('\t'))
        + QLatin1Char('\n');
}

QString textOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (w->isWindow())
        return w->windowTitle();
    return {};
}

void describe(const QWidget* w, const QString& window, QString& out)
{
    if (!w->isVisible())
        return;
    const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
    out += line(global, window, w->metaObject()->className(), w->objectName(), w->accessibleName(),
                textOf(w), w->toolTip(), w->accessibleDescription());

    if (auto* menu = qobject_cast<const QMenu*>(w)) {
        for (QAction* action : menu->actions()) {
            const QRect r = menu->actionGeometry(action);
            if (!action->isVisible() || r.isEmpty() || action->isSeparator())
                continue;
            out += line(QRect(menu->mapToGlobal(r.topLeft()), r.size()), window, "QAction",
                        action->objectName(), {}, action->text(), action->toolTip());
        }
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const auto* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            const QRect r = view->visualRect(index);
            if (r.isEmpty() || !view->viewport()->rect().intersects(r))
                continue;
            out += line(QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size()), window, "Item",
                        {}, index.data(Qt::AccessibleTextRole).toString(),
                        index.data(Qt::DisplayRole).toString(), index.data(Qt::ToolTipRole).toString());
        }
    }
    for (const QObject* child : w->children())
        if (auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
            describe(cw, window, out);
}

void startProbe()
{
    const QString path = qEnvironmentVariable("CORVELLE_E2E_LAYOUT");
    if (path.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, timer, [path, last] {
        QString out;
        for (const QWidget* top : QApplication::topLevelWidgets())
            describe(top, top->windowTitle(), out);
        if (out == *last)
            return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(out.toUtf8());
        if (file.commit())
            *last = out;
    });
    timer->start(200);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
