#pragma once
#include "app/updates/UpdateFailure.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

struct BoundedGetOutcome {
    std::optional<UpdateFailure> failure;
    QString detail; // why, in one line
};

// One GET, run to its end on a local event loop: at most `maxBytes` of body
// (told by the header or counted as it arrives), at most `timeout` in all,
// redirects only to the same scheme and to an address the updater may fetch.
// The body is handed to `sink` piece by piece as it arrives; a sink that
// returns false ends the transfer as unreachable.
BoundedGetOutcome boundedGet(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds timeout,
                             const std::function<bool(const QByteArray&)>& sink);
