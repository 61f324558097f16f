#pragma once
#include "style/Cards.h"

#include <QPointer>
#include <QString>

class AppState;
class AvatarDropZone;
class CircleIconButton;
class ColorWell;
class DetailLinkRow;
class ElidedLabel;
class IconPickerSheet;
class LocaleStore;
class PremiumFieldBox;
class ProfileAvatar;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QMimeData;
class WhiteReliefButton;

// The right-hand column for the selected profile: its avatar (which takes a
// dropped picture), its name with the rename button, colour, emoji or avatar,
// nickname, photo, the profile folder and, for a web browser, the star that
// makes it the default profile for links. Every control writes straight
// through to the model; the pane keeps no copy of what it shows.
class ProfileDetailPane : public GlossyCard {
    Q_OBJECT
public:
    ProfileDetailPane(AppState& state, LocaleStore& locale, const QString& profile, QWidget* parent = nullptr);

    const QString& profile() const { return m_profile; }

    // Runs the chooser for a photo (images only).
    void choosePhoto();
    // Takes the first item of a drop: image data, else a file. Answers whether the drop is taken.
    bool handleDrop(const QMimeData* data);
    // Uses the picture file as the profile's photo; a file that is not a
    // picture changes nothing and says so through the window's error alert.
    void usePhotoFile(const QString& path);
    void openIconPicker();

    bool dropTargeted() const;
    bool showIconPicker() const;
    IconPickerSheet* iconPicker() const;

    // Focusable controls in keyboard order.
    QList<QWidget*> focusOrder() const;

    // The parts, for tests and pictures.
    ProfileAvatar* avatar() const { return m_avatar; }
    ElidedLabel* nameLabel() const { return m_name; }
    CircleIconButton* renameButton() const { return m_renameButton; }
    ColorWell* colorWell() const { return m_colorWell; }
    QAbstractButton* emojiButton() const { return m_emojiButton; }
    QLineEdit* nicknameField() const { return m_nickname; }
    WhiteReliefButton* choosePhotoButton() const { return m_choosePhoto; }
    CircleIconButton* removePhotoButton() const { return m_removePhoto; }
    WhiteReliefButton* removeColorButton() const { return m_removeColor; }
    QLabel* noColorHint() const { return m_noColorHint; }
    DetailLinkRow* folderRow() const { return m_folderRow; }
    DetailLinkRow* defaultLinkRow() const { return m_defaultLinkRow; }

signals:
    void renameRequested();

private:
    void refresh();
    void retranslate();
    void refreshFolderRow();
    void refreshDefaultLinkRow();

    AppState& m_state;
    LocaleStore& m_locale;
    QString m_profile;
    ProfileAvatar* m_avatar;
    AvatarDropZone* m_dropZone;
    ElidedLabel* m_name;
    CircleIconButton* m_renameButton;
    ColorWell* m_colorWell;
    PremiumFieldBox* m_colorBox;
    QAbstractButton* m_emojiButton;
    PremiumFieldBox* m_emojiBox;
    QLineEdit* m_nickname;
    PremiumFieldBox* m_nicknameBox;
    WhiteReliefButton* m_choosePhoto;
    CircleIconButton* m_removePhoto;
    QLabel* m_dropHint;
    WhiteReliefButton* m_removeColor;
    QLabel* m_noColorHint;
    DetailLinkRow* m_folderRow;
    DetailLinkRow* m_defaultLinkRow;
    QPointer<QWidget> m_iconPicker;
};
