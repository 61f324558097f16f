/*
 * Asks for a name and reports it once through confirmed. Typing drives the confirm button's state
 * through refreshConfirm(), while the button, Return in the field and Return elsewhere in the
 * sheet all meet in confirm(). That method trims the text, emits the signal and then accepts the
 * dialog. Trimming is the same in both methods, so the button is enabled exactly when the name
 * would pass. The two factory functions differ just in texts, icon, colours and starting name.
 */
#include "ui/NameEntrySheet.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/Whitespace.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "style/Modifiers.h"
#include "style/PremiumFieldBox.h"
#include "style/Theme.h"
#include "ui/SheetIconTile.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// Members are initialised in the order in which the class declares them. m_field must stay
// declared before m_box, since the box receives the field when it is built.
NameEntrySheet::NameEntrySheet(LocaleStore& locale, const LString& title, const QString& icon,
                               const QList<QColor>& iconColors, const LString& fieldLabel, const LString& confirmTitle,
                               const QColor& confirmTint, const QString& initialText, QWidget* parent)
    : QDialog(parent), m_locale(locale), m_title(title), m_fieldLabel(fieldLabel), m_confirmTitle(confirmTitle),
      m_initialText(initialText),
      m_heading(new GradientTitle(Theme::font(19, QFont::Bold, true), QColor::fromRgbF(0.17f, 0.16f, 0.32f),
                                  QColor::fromRgbF(0.44f, 0.29f, 0.72f), this)),
      m_close(CircleIconButton::close(QString(), this)), m_field(new QLineEdit(this)),
      m_box(new PremiumFieldBox(QString(), QStringLiteral("textformat"), Theme::purple(), m_field, this)),
      m_cancel(new WhiteReliefButton(QString(), Theme::gray(), this)),
      m_confirm(new PremiumPrimaryButton(QString(), confirmTint, this))
{
    setObjectName(QStringLiteral("nameEntrySheet"));
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::premiumBackground());
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new SheetIconTile(icon, iconColors, {44, 13, 19, 0.42}, this));
    header->addWidget(m_heading, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_field->setFrame(false);
    m_field->setFont(Theme::font(14));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    column->addWidget(m_box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    Modifiers::pointingHandCursor(m_cancel);
    Modifiers::pointingHandCursor(m_confirm);

    // Set before textChanged is connected, which is why refreshConfirm() is called by hand below.
    m_field->setText(initialText);
    connect(m_field, &QLineEdit::textChanged, this, &NameEntrySheet::refreshConfirm);
    connect(m_field, &QLineEdit::returnPressed, this, &NameEntrySheet::confirm);
    connect(m_confirm, &QAbstractButton::clicked, this, &NameEntrySheet::confirm);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(&m_locale, &LocaleStore::languageChanged, this, &NameEntrySheet::retranslate);
    // The texts must be in place before the fixed size is worked out, as they affect the height.
    // heightForWidth() gives -1 when nothing in the layout depends on the width, and the size
    // hint's height is used then.
    retranslate();
    refreshConfirm();
    // Exactly 400 wide; as tall as the content.
    setFixedSize(400, column->heightForWidth(400) > 0 ? column->heightForWidth(400) : sizeHint().height());
}

// The sheet is returned without being shown, and the caller connects confirmed and opens it. The
// starting name is empty, so confirm begins disabled.
NameEntrySheet* NameEntrySheet::newProfile(LocaleStore& locale, QWidget* parent)
{
    return new NameEntrySheet(locale, Tr::newProfileTitle, QStringLiteral("person.badge.plus"),
                              {QColor::fromRgbF(0.3f, 0.5f, 1.0f), QColor::fromRgbF(0.55f, 0.35f, 0.9f)},
                              Tr::newProfileMessage, Tr::create, Theme::blue(), QString(), parent);
}

// The field starts with the current name, so confirm is enabled from the start unless that name is
// blank. Confirming it unchanged still emits confirmed; the caller has to compare.
NameEntrySheet* NameEntrySheet::rename(LocaleStore& locale, const QString& currentName, QWidget* parent)
{
    return new NameEntrySheet(locale, Tr::renameTitle, QStringLiteral("pencil"),
                              {QColor::fromRgbF(0.3f, 0.6f, 1.0f), QColor::fromRgbF(0.35f, 0.8f, 0.95f)},
                              Tr::renameMessage, Tr::rename, Theme::blue(), currentName, parent);
}

QString NameEntrySheet::text() const { return m_field->text(); }

void NameEntrySheet::confirm()
{
    // "  Work " becomes "Work", and spaces alone become empty and stop here.
    const QString name = trimmedSpacesAndTabs(m_field->text());
    if (name.isEmpty() || m_finished)
        return;
    // Set before the signal, so a repeated call can't emit a second time. Return typed in the
    // field may arrive twice: through returnPressed, and again when the line edit passes the key
    // on to the sheet. The flag is not reset, so one sheet confirms one name.
    m_finished = true;
    emit confirmed(name);
    accept();
}

// The field's label also serves as its placeholder and accessible name, and the cancel text names
// the close button.
void NameEntrySheet::retranslate()
{
    const QString title = m_locale.t(m_title);
    const QString label = m_locale.t(m_fieldLabel);
    const QString cancel = m_locale.t(Tr::cancel);
    setWindowTitle(title);
    m_heading->setText(title);
    m_box->labelWidget()->setText(label);
    m_field->setPlaceholderText(label);
    m_field->setAccessibleName(label);
    m_close->setToolTip(cancel);
    m_close->setAccessibleName(cancel);
    m_cancel->setText(cancel);
    m_confirm->setText(m_locale.t(m_confirmTitle));
    m_cancel->updateGeometry();
    m_confirm->updateGeometry();
}

void NameEntrySheet::refreshConfirm() { m_confirm->setEnabled(!trimmedSpacesAndTabs(m_field->text()).isEmpty()); }

// The starting text and the focus are set at the first showing only; a sheet hidden and shown
// again keeps what was typed.
void NameEntrySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Replaces anything put into the field between construction and the first showing.
    m_field->setText(m_initialText);
    // The timer is tied to the sheet and does not fire once the sheet is gone. The QPointer covers
    // the field being deleted by itself.
    QPointer<QLineEdit> field(m_field);
    QTimer::singleShot(kFocusDelayMs, this, [field] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}

void NameEntrySheet::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad's key. Both are handled here and not passed to QDialog, which would
    // use them to press a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is the confirm button's key: it does nothing while the button is disabled.
        event->accept();
        if (m_confirm->isEnabled())
            confirm();
        return;
    }
    QDialog::keyPressEvent(event); // Escape rejects
}

void NameEntrySheet::paintEvent(QPaintEvent*)
{
    // Fills the whole sheet itself, with the same colour as the window palette set in the
    // constructor.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::premiumBackground());
}
