#pragma once
#include "links/LinkDependencies.h"
#include "platform/ApplicationLookup.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Stands in for everything routing asks of the rest of the program and
// records what it was asked. Running profile apps are "familyId/profile".
struct LinkRecorder {
    QSet<QString> running;
    // Profiles held by a shortcut (their lock or singleton), "familyId/profile".
    QSet<QString> held;
    bool launchSucceeds = true;

    QList<QPair<QString, QString>> delivered; // (url, app path), handed over or opened
    QList<links::HandOver> handedOver;        // those that went to a running profile app
    QStringList launched;
    QList<QStringList> launchShortcutArguments; // per launch: what the shortcut would carry
    QList<QStringList> openedWithArguments;     // application arguments of openings (private windows)
    QStringList checked; // profiles whose load was verified
    QList<QPair<QUrl, QString>> safariOpened;

    LinkDependencies dependencies()
    {
        LinkDependencies d;
        d.cloneRunning = [this](const AppState&, const AppFamily& family, const QString& profile) -> std::optional<int> {
            if (running.contains(family.id + QLatin1Char('/') + profile))
                return 4242;
            return std::nullopt;
        };
        d.handOver = [this](const links::HandOver& handOver) {
            delivered.append({handOver.url, handOver.clonePath});
            handedOver.append(handOver);
        };
        d.openURLInApp = [this](const QString& url, const QString& app) { delivered.append({url, app}); };
        d.openURLInAppWithArguments = [this](const QString& url, const QString& app, const QStringList& arguments) {
            delivered.append({url, app});
            openedWithArguments.append(arguments);
        };
        d.profileHeld = [this](const AppState&, const AppFamily& family, const QString& profile) {
            return held.contains(family.id + QLatin1Char('/') + profile);
        };
        d.launch = [this](AppState&, const QString& profile, const QString& failureMessage,
                          std::function<void(bool)> completion, const QStringList& shortcutArguments) {
            launched.append(profile + (failureMessage.isEmpty() ? QString() : QStringLiteral(" (message!)")));
            launchShortcutArguments.append(shortcutArguments);
            if (completion)
                completion(launchSucceeds);
        };
        d.verifierChargement = [this](AppState&, const QString& profile, const QString&) { checked.append(profile); };
        d.applicationForBundleIdentifier = platform::applicationForBundleIdentifier;
        d.openURLWithApplication = [this](const QUrl& url, const QString& app) { safariOpened.append({url, app}); };
        return d;
    }
};
