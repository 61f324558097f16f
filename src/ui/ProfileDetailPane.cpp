/*
 * Lays out the editor for one profile and connects each control to the shared state. Edits are
 * written straight to the state, and its change signal brings them back through refresh(), so the
 * controls keep no copy of their own. A language change runs retranslate(), which sets the fixed
 * texts and then calls refresh(), since the two link rows mix translated text with profile data.
 * Photos arrive from the file dialog, a drop or the icon picker; files from the first two go
 * through the same check before being stored.
 */
#include "ui/ProfileDetailPane.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "style/Modifiers.h"
#include "style/PremiumFieldBox.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/AvatarDropZone.h"
#include "ui/ColorWell.h"
#include "ui/DetailLinkRow.h"
#include "ui/ElidedLabel.h"
#if __has_include("ui/IconPickerSheet.h")
#include "ui/IconPickerSheet.h"
// Defined when the preprocessor finds the picker's header. Otherwise iconPicker() returns null and
// openIconPicker() does nothing, while the rest of the pane works the same.
#define CORVELLE_HAS_ICON_PICKER 1
#endif
#include "ui/ProfileAvatar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kAvatarSize = 96;

// Said through the error alert when a chosen or dropped file holds no picture.
const LString kNotAPicture{u"Ce fichier n’est pas une image."_s, u"This file is not an image."_s,
                           u"Este archivo no es una imagen."_s, u"Diese Datei ist kein Bild."_s};

// Builds a wrapping hint label in the secondary colour; the caller sets its text and alignment.
QLabel* secondaryText(qreal size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(Theme::font(size, QFont::Medium, true));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    label->setPalette(palette);
    return label;
}

// The emoji box's face: the profile's emoji (a faded 🙂 without one) and a chevron.
class EmojiButton : public QAbstractButton {
public:
    explicit EmojiButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumWidth(44);
        Modifiers::pointingHandCursor(this);
    }
    QSize sizeHint() const override { return QSize(60, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The button's text holds the emoji itself, so an empty text means that none is chosen and
        // the faded face stands in.
        const bool none = text().isEmpty();
        QFont font = Theme::font(16);
        p.setFont(font);
        // A pen is needed even for colour glyphs.
        p.setPen(Theme::label());
        p.setOpacity(none ? 0.35 : 1.0);
        const QFontMetricsF metrics(font);
        const QString shown = none ? QStringLiteral("🙂") : text();
        const qreal w = metrics.horizontalAdvance(shown);
        p.drawText(QRectF(0, 0, w + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // Only the glyph is faded; the chevron and the focus ring are drawn at full strength.
        p.setOpacity(1.0);
        // The chevron is centred 11 pixels after the glyph's advance: for a glyph 20 wide its
        // centre is at x = 31.
        Symbols::paint(p, QStringLiteral("chevron.down"), QPointF(w + 6 + 5, height() / 2.0), 8, Theme::secondaryLabel());
        // Overriding paintEvent() leaves no style to draw a focus mark, so it is drawn here. The
        // inset of 0.75 is half the pen's width and keeps the line within the widget.
        if (hasFocus()) {
            p.setPen(QPen(Theme::withAlpha(Theme::blue(), 0.6), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
        }
    }
};

// Lets a click anywhere on a box press the button inside it.
class ClickForwarder : public QObject {
public:
    // Being a child of the box, the forwarder is deleted with it and nobody has to keep a pointer
    // to it.
    ClickForwarder(QWidget* box, QAbstractButton* button) : QObject(box), m_button(button) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees only events that reach the box itself. A click on the button is accepted
        // by the button and does not arrive here, so it is not counted twice.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_button->click();
            // Stops the event here, so the box does not handle the same release as well.
            return true;
        }
        return false;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list,
// so m_avatar has to be declared before m_dropZone, which receives the pointer. The avatar, colour
// well, emoji button and nickname field start without a parent because they are handed to the drop
// zone or to a field box.
ProfileDetailPane::ProfileDetailPane(AppState& state, LocaleStore& locale, const QString& profile, QWidget* parent)
    : GlossyCard(22, parent)
    , m_state(state)
    , m_locale(locale)
    , m_profile(profile)
    , m_avatar(new ProfileAvatar(ProfileAvatar::Look{}, kAvatarSize))
    , m_dropZone(new AvatarDropZone(m_avatar, kAvatarSize, this))
    , m_name(new ElidedLabel(Qt::ElideRight, this))
    , m_renameButton(new CircleIconButton(QStringLiteral("pencil"), QColor::fromRgbF(0.35, 0.6, 1.0), 26, QString(), this))
    , m_colorWell(new ColorWell)
    , m_emojiButton(new EmojiButton(nullptr))
    , m_nickname(new QLineEdit)
    , m_choosePhoto(new WhiteReliefButton(QString(), Theme::teal(), this))
    , m_removePhoto(new CircleIconButton(QStringLiteral("trash"), Theme::red(), 28, QString(), this))
    , m_dropHint(secondaryText(10.5, this))
    , m_removeColor(new WhiteReliefButton(QString(), Theme::red(), this))
    , m_noColorHint(secondaryText(11.5, this))
    , m_folderRow(new DetailLinkRow(this))
    , m_defaultLinkRow(new DetailLinkRow(this))
{
    setObjectName(QStringLiteral("profileDetailPane"));
    // The zone hands each drop to handleDrop() and gets its verdict back as the return value.
    m_dropZone->onDrop = [this](const QMimeData* data) { return handleDrop(data); };

    // Identity: avatar, then the name and the rename button.
    m_name->setFont(Theme::font(19, QFont::Bold, true));
    m_renameButton->setFocusPolicy(Qt::StrongFocus);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    nameLine->addStretch(1);
    nameLine->addWidget(m_name);
    nameLine->addWidget(m_renameButton);
    nameLine->addStretch(1);
    auto* identity = new QVBoxLayout;
    // The drop zone keeps room for the avatar's shadow; tighten the spacing by as much.
    const int shadowRoom = AvatarDropZone::shadowRoom(kAvatarSize);
    identity->setContentsMargins(0, std::max(0, 4 - shadowRoom), 0, 0);
    identity->setSpacing(12 - shadowRoom);
    identity->addWidget(m_dropZone, 0, Qt::AlignHCenter);
    identity->addLayout(nameLine);

    // Colour and emoji.
    m_colorBox = new PremiumFieldBox(QString(), QStringLiteral("paintpalette.fill"), Theme::purple(), m_colorWell, this);
    m_emojiBox = new PremiumFieldBox(QString(), QStringLiteral("face.smiling.inverse"), Theme::orange(), m_emojiButton, this);
    Modifiers::pointingHandCursor(m_colorBox);
    Modifiers::pointingHandCursor(m_emojiBox);
    new ClickForwarder(m_emojiBox, m_emojiButton);
    auto* looks = new QHBoxLayout;
    looks->setSpacing(12);
    looks->addWidget(m_colorBox, 1);
    looks->addWidget(m_emojiBox, 1);

    // Nickname.
    m_nickname->setFrame(false);
    m_nickname->setFont(Theme::font(13));
    // An empty nickname field shows the profile's own name as a hint; that text is not stored.
    m_nickname->setPlaceholderText(profile);
    m_nickname->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_nicknameBox = new PremiumFieldBox(QString(), QString(), std::nullopt, m_nickname, this);

    // Photo.
    m_choosePhoto->setSymbol(QStringLiteral("photo.badge.plus"));
    m_removePhoto->setFocusPolicy(Qt::StrongFocus);
    auto* photoLine = new QHBoxLayout;
    photoLine->setSpacing(10);
    photoLine->addStretch(1);
    photoLine->addWidget(m_choosePhoto);
    photoLine->addWidget(m_removePhoto);
    photoLine->addStretch(1);
    m_dropHint->setAlignment(Qt::AlignHCenter);
    auto* photo = new QVBoxLayout;
    photo->setSpacing(7);
    photo->addLayout(photoLine);
    photo->addWidget(m_dropHint);

    // Colour state.
    m_removeColor->setSymbol(QStringLiteral("drop.degraded"));
    m_noColorHint->setAlignment(Qt::AlignHCenter);
    auto* colorState = new QHBoxLayout;
    colorState->addStretch(1);
    colorState->addWidget(m_removeColor);
    // The stretch of 100 against 1 for each spacer gives the wrapped hint nearly the whole row.
    // When refresh() hides the hint and shows the button instead, the two equal spacers centre the
    // button.
    colorState->addWidget(m_noColorHint, 100);
    colorState->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addLayout(identity);
    column->addLayout(looks);
    column->addWidget(m_nicknameBox);
    column->addLayout(photo);
    column->addLayout(colorState);
    column->addWidget(m_folderRow);
    column->addWidget(m_defaultLinkRow);

    connect(m_renameButton, &QAbstractButton::clicked, this, &ProfileDetailPane::renameRequested);
    // The colour goes to the state only; the well and the avatar are updated by refresh() once the
    // state announces the change.
    connect(m_colorWell, &ColorWell::colorPicked, this, [this](const QColor& color) { m_state.setColor(color, m_profile); });
    connect(m_emojiButton, &QAbstractButton::clicked, this, &ProfileDetailPane::openIconPicker);
    // Stored on every keystroke, as typed.
    connect(m_nickname, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setPseudo(text, m_profile); });
    connect(m_choosePhoto, &QAbstractButton::clicked, this, &ProfileDetailPane::choosePhoto);
    connect(m_removePhoto, &QAbstractButton::clicked, this, [this] { m_state.setPhoto(std::nullopt, m_profile); });
    connect(m_removeColor, &QAbstractButton::clicked, this, [this] { m_state.setColor(std::nullopt, m_profile); });
    connect(m_folderRow, &QAbstractButton::clicked, this, [this] { m_state.revealInFinder(m_profile); });
    // Works as a toggle. The state is asked at the time of the click, so clicking the row of the
    // current default clears it, and clicking any other makes this profile the default.
    connect(m_defaultLinkRow, &QAbstractButton::clicked, this, [this] {
        const bool isDefault = m_state.isDefaultLinkProfile(m_profile);
        m_state.setDefaultLinkProfile(isDefault ? std::nullopt : std::optional<QString>(m_profile));
    });
    connect(&m_state, &AppState::changed, this, &ProfileDetailPane::refresh);
    connect(&m_locale, &LocaleStore::languageChanged, this, &ProfileDetailPane::retranslate);
    // Fills in the fixed texts and, through refresh(), the profile's values, so one call completes
    // the pane. It needs every widget and box created above.
    retranslate();
}

bool ProfileDetailPane::dropTargeted() const { return m_dropZone->dropTargeted(); }
// The picker deletes itself on closing and the guarded pointer then becomes null, so its mere
// existence tells whether the sheet is up.
bool ProfileDetailPane::showIconPicker() const { return !m_iconPicker.isNull(); }
IconPickerSheet* ProfileDetailPane::iconPicker() const
{
#ifdef CORVELLE_HAS_ICON_PICKER
    return qobject_cast<IconPickerSheet*>(m_iconPicker.data());
#else
    return nullptr;
#endif
}

QList<QWidget*> ProfileDetailPane::focusOrder() const
{
    // Follows the layout from top to bottom and left to right; keep it in step when moving
    // controls. Hidden controls are listed too, such as the remove buttons of a profile without
    // photo or colour.
    return {m_renameButton,  m_colorWell,   m_emojiButton, m_nickname,      m_choosePhoto,
            m_removePhoto,   m_removeColor, m_folderRow,   m_defaultLinkRow};
}

void ProfileDetailPane::retranslate()
{
    const QString rename = m_locale.t(Tr::rename);
    m_renameButton->setToolTip(rename);
    // The button shows only an icon, so its accessible name is the one text a screen reader can
    // use.
    m_renameButton->setAccessibleName(rename);
    m_colorBox->labelWidget()->setText(m_locale.t(Tr::profileColor));
    m_colorWell->setAccessibleName(m_locale.t(Tr::profileColor));
    m_emojiBox->labelWidget()->setText(m_locale.t(Tr::emoji));
    m_emojiButton->setAccessibleName(m_locale.t(Tr::emoji));
    m_nicknameBox->labelWidget()->setText(m_locale.t(Tr::pseudo));
    m_nickname->setAccessibleName(m_locale.t(Tr::pseudo));
    m_choosePhoto->setText(m_locale.t(Tr::choosePhoto));
    // Labels differ in length between languages, so the layout must ask for the button's size
    // again.
    m_choosePhoto->updateGeometry();
    const QString removePhoto = m_locale.t(Tr::removePhoto);
    m_removePhoto->setToolTip(removePhoto);
    m_removePhoto->setAccessibleName(removePhoto);
    m_dropHint->setText(m_locale.t(Tr::dropPhotoHint));
    m_removeColor->setText(m_locale.t(Tr::removeColor));
    m_removeColor->updateGeometry();
    m_noColorHint->setText(m_locale.t(Tr::noColorHint));
    // The folder and default-link rows build their titles in refresh(), so without this call they
    // would stay in the previous language.
    refresh();
}

void ProfileDetailPane::refresh()
{
    const auto photo = m_state.photo(m_profile);
    const auto color = m_state.color(m_profile);
    const QString emoji = m_state.emoji(m_profile);
    m_avatar->setLook(ProfileAvatar::Look{photo, emoji, color, m_profile});
    m_name->setFullText(m_profile);
    // Without a chosen colour the well shows a faint gray. This is for display only and is not
    // written to the state.
    m_colorWell->setColor(color.value_or(Theme::withAlpha(Theme::gray(), 0.4)));
    m_emojiButton->setText(emoji);
    m_emojiButton->update();
    // Not while the user types: the field is the source then.
    if (!m_nickname->hasFocus()) {
        // A nickname changed elsewhere during typing is picked up by the first refresh after the
        // field has lost focus. setText() does not emit textEdited, so loading the value here does
        // not write it back to the state.
        const QString pseudo = m_state.pseudo(m_profile);
        // Setting the same text again would still reset the cursor and the undo history.
        if (m_nickname->text() != pseudo)
            m_nickname->setText(pseudo);
    }
    m_removePhoto->setVisible(photo.has_value());
    // Exactly one of the two is visible: the button with a colour, the hint without.
    m_removeColor->setVisible(color.has_value());
    m_noColorHint->setVisible(!color.has_value());
    refreshFolderRow();
    refreshDefaultLinkRow();
}

void ProfileDetailPane::refreshFolderRow()
{
    // A profile without a known directory has no row at all, and the early return leaves the old
    // look on the hidden row.
    const auto folder = m_state.profileDirectory(m_profile);
    m_folderRow->setVisible(folder.has_value());
    if (!folder)
        return;
    // The tooltip carries the full path, while the row shows only its last part: a path ending in
    // "/data/Profile 1" reads "Profile 1".
    m_folderRow->setToolTip(*folder);
    DetailLinkRow::Look look;
    look.symbol = QStringLiteral("folder.fill");
    look.symbolColor = Theme::blue();
    look.title = m_locale.t(Tr::profileFolder);
    look.titleFont = Theme::font(10.5, QFont::DemiBold, true);
    look.titleColor = Theme::secondaryLabel();
    look.subtitle = QFileInfo(*folder).fileName();
    QFont mono = Theme::font(11.5, QFont::Medium);
    // Families are tried in order, and the style hint guides the substitution if neither is
    // installed.
    mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    look.subtitleFont = mono;
    look.subtitleColor = Theme::blue();
    // Cutting in the middle keeps both ends of the name readable, including a number at its end
    // that tells similar folders apart.
    look.subtitleElide = Qt::ElideMiddle;
    look.trailingSymbol = QStringLiteral("arrow.up.forward.app");
    look.trailingSize = 11;
    look.trailingColor = Theme::withAlpha(Theme::blue(), 0.7);
    look.border = Theme::withAlpha(Theme::blue(), 0.14);
    m_folderRow->setLook(look);
}

void ProfileDetailPane::refreshDefaultLinkRow()
{
    // Being the default for links only makes sense for a web browser, so the row is hidden for
    // other families. The return below also leaves the isDefault property at its last value.
    const bool shown = m_state.selectedFamily().isWebBrowser();
    m_defaultLinkRow->setVisible(shown);
    if (!shown)
        return;
    const bool isDefault = m_state.isDefaultLinkProfile(m_profile);
    DetailLinkRow::Look look;
    look.symbol = isDefault ? QStringLiteral("star.fill") : QStringLiteral("star");
    look.symbolColor = isDefault ? Theme::yellow() : Theme::secondaryLabel();
    look.title = m_locale.t(Tr::defaultLinkProfile);
    look.titleFont = Theme::font(11.5, QFont::DemiBold, true);
    look.titleColor = isDefault ? Theme::label() : Theme::secondaryLabel();
    look.subtitle = m_locale.t(Tr::defaultLinkProfileHint);
    look.subtitleFont = Theme::font(10, QFont::Medium);
    look.subtitleColor = Theme::secondaryLabel();
    // The look is built afresh on every refresh, so a profile that stops being the default loses
    // its check mark simply because these fields are not set.
    if (isDefault) {
        look.trailingSymbol = QStringLiteral("checkmark.circle.fill");
        look.trailingSize = 13;
        look.trailingColor = Theme::blue();
    }
    look.border = isDefault ? Theme::withAlpha(Theme::yellow(), 0.45) : Theme::withAlpha(Theme::blue(), 0.14);
    m_defaultLinkRow->setLook(look);
    // Exposes the state itself as a dynamic property, so it can be read without comparing symbols
    // or colours.
    m_defaultLinkRow->setProperty("isDefault", isDefault);
}

// ---- Photo -----------------------------------------------------------------

void ProfileDetailPane::choosePhoto()
{
    // Created on the heap because open() returns at once, long before the user has chosen; the
    // attribute below frees the dialog when it closes.
    auto* dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        types << QString::fromLatin1(type);
    // This call also generates one name filter per type, which nameFilters() reads back below. It
    // therefore has to come before the combined filter is added.
    dialog->setMimeTypeFilters(types);
    // All picture types at once, offered first.
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    QStringList filters = dialog->nameFilters();
    // With the suffixes bmp and png, and "Photo" as the translated word, the entry reads "Photo
    // (*.bmp *.png)".
    filters.prepend(m_locale.t(Tr::photo) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // Replaces the whole list, which is why the generated filters were fetched first and are
    // passed back in with the new one.
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            usePhotoFile(path);
    });
    // Opens the dialog without blocking, so the result arrives through the signal connected above.
    // Cancelling emits no such signal and changes nothing.
    dialog->open();
}

// Common end of the file dialog and of a dropped file, so both report a file that is no picture in
// the same way.
void ProfileDetailPane::usePhotoFile(const QString& path)
{
    QImageReader reader(path);
    // canRead() checks that the format is supported and the data looks valid; it does not decode
    // the whole picture.
    if (!reader.canRead()) {
        m_state.setErrorMessage(m_locale.t(kNotAPicture));
        return;
    }
    m_state.setPhotoFromURL(QUrl::fromLocalFile(path), m_profile);
}

// Returns false only for data that carries no picture, which refuses the drop. Once past that
// check the drop counts as handled, even if the file then proves unreadable, since usePhotoFile()
// reports that itself.
bool ProfileDetailPane::handleDrop(const QMimeData* data)
{
    if (!AvatarDropZone::carriesPicture(data))
        return false;
    // Image data is preferred to addresses: when a drag offers both, the pixels are at hand and no
    // file has to be read.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            m_state.setPhoto(image, m_profile);
        return true;
    }
    // Only the first item counts.
    const QUrl url = data->urls().value(0);
    // value(0) gives an empty URL for an empty list, and that is not a local file. A remote
    // address is not fetched either; both leave the photo as it was.
    if (url.isLocalFile())
        usePhotoFile(url.toLocalFile());
    return true;
}

// ---- Icon picker -----------------------------------------------------------

void ProfileDetailPane::openIconPicker()
{
#ifdef CORVELLE_HAS_ICON_PICKER
    // One sheet at a time: while it exists, another click on the emoji box does nothing.
    if (m_iconPicker)
        return;
    auto* picker = new IconPickerSheet(m_locale, m_state.emoji(m_profile), this);
    m_iconPicker = picker;
    // Closing deletes the sheet, which clears m_iconPicker and lets the next click open a new one
    // with the emoji current at that time.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &IconPickerSheet::emojiPicked, this,
            [this](const QString& emoji) { m_state.setEmoji(emoji, m_profile); });
    // A picked avatar is an image and is stored as the profile's photo, so the avatar shows it
    // ahead of any emoji.
    connect(picker, &IconPickerSheet::avatarPicked, this,
            [this](const QImage& image) { m_state.setPhoto(image, m_profile); });
    picker->open();
#endif
}
