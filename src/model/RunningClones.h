#pragma once
#include "platform/Workspace.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// The running applications by bundle, for finding profile apps among them.
// The system reports a process's path with every symbolic link resolved,
// while a profile app's path is built from the home folder or QLR_CLONES_DIR
// as written: both sides are compared resolved, or a home folder reached
// through a link would hide every running profile app.
// Main thread only (it keeps resolved paths between calls).
class RunningClones {
public:
    // The workspace's running applications as of now.
    static RunningClones now();

    // The first running application, in the workspace's order, whose bundle
    // is this profile app (the same folder, however either path is written).
    std::optional<platform::RunningApplication> find(const QString& clonePath) const;
    // Every running bundle, resolved (the orphan removal spares these).
    QSet<QString> resolvedBundlePaths() const;

private:
    QHash<QString, platform::RunningApplication> m_byBundle;
    mutable QHash<QString, QString> m_resolvedFolders;
};
