#pragma once
#include "platform/FolderGrants.h"

#include <optional>

// The folder chooser the model's folder grants ask with: a modal QFileDialog
// that only picks folders, starting in the expected one.
std::optional<QString> chooseFolderWithDialog(const platform::FolderChooserRequest& request);
// Makes it the chooser of the platform layer; called once at start-up.
void installFolderChooserDialog();
