#pragma once

#include "platform/desktop/Updater.h"

#include <QObject>

#include <memory>

// Owns the updater: the user's own check, the flag that a newer version was reported, and the regular
// activation policy held while a check the user started is showing its dialogs.
// The update alerts' texts in the interface's language.
QString localizedUpdateText(Updater::Text text, const QString &argument);

class AppUpdaterController : public QObject
{
    Q_OBJECT
public:
    static AppUpdaterController &shared();
    explicit AppUpdaterController(std::unique_ptr<Updater> updater, QObject *parent = nullptr);
    ~AppUpdaterController() override;

    bool isOutdated() const { return m_isOutdated; }
    bool didTemporarilyBecomeRegular() const { return m_didTemporarilyBecomeRegular; }
    void checkForUpdates();
    Updater &updater() const { return *m_updater; }

Q_SIGNALS:
    void isOutdatedChanged(bool outdated);

private:
    void setOutdated(bool outdated);
    void endUserInteraction();

    std::unique_ptr<Updater> m_updater;
    bool m_didTemporarilyBecomeRegular = false;
    bool m_isOutdated = false;
};

// The views' mirror of the updater's flag.
class UpdateController : public QObject
{
    Q_OBJECT
public:
    static UpdateController &shared();
    explicit UpdateController(AppUpdaterController &controller, QObject *parent = nullptr);

    bool isOutdated() const { return m_isOutdated; }
    AppUpdaterController &updaterController() const { return m_controller; }

Q_SIGNALS:
    void isOutdatedChanged(bool outdated);

private:
    AppUpdaterController &m_controller;
    bool m_isOutdated = false;
};
