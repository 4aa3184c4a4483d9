#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// A modal alert: a message, an explanation, optional details and its buttons. Every text is shown as plain text.
struct Alert
{
    enum class Style { Information, Warning, Critical };

    QString windowTitle = QStringLiteral("Nuvolet");
    QString messageText;
    QString informativeText;
    // Shown behind a details button (an error text the user may want to read).
    QString detailedText;
    // Empty: one OK button.
    QStringList buttons;
    // The button that does nothing (Cancel, Later, OK): Escape and closing the window answer it. A destructive
    // button is never the default nor the answer to Escape.
    int cancelButton = 0;
    int destructiveButton = -1;
    Style style = Style::Warning;
};

// Shows alerts and answers which button was chosen: firstButton for the first, firstButton + 1 for the second...
// Tests put a ScriptedAlertPresenter in place of the message box.
class AlertPresenter
{
public:
    static constexpr int firstButton = 1000;
    // The alert went away without an answer (its window was destroyed).
    static constexpr int noButton = firstButton - 1;

    virtual ~AlertPresenter() = default;
    virtual int runModal(const Alert &alert) = 0;

    static AlertPresenter &shared();
    // nullptr restores the message box; the caller keeps ownership.
    static void setShared(AlertPresenter *presenter);
};

// Which button answers Return and which Escape and closing the window; -1 for none.
struct AlertButtonRoles
{
    int defaultButton = -1;
    int escapeButton = -1;

    static AlertButtonRoles of(const Alert &alert);
};

// A message box over the window the user works in (the active one), modal to it and without a maximise button.
class MessageBoxAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override;
};

// Answers from a queue given in advance (the first button when it runs dry) and keeps every alert it was shown.
// `whileAsked`, when set, runs once while the next alert is open (another program acting meanwhile).
class ScriptedAlertPresenter final : public AlertPresenter
{
public:
    int runModal(const Alert &alert) override
    {
        shown.append(alert);
        if (whileAsked)
            std::exchange(whileAsked, {})();
        return answers.isEmpty() ? firstButton : answers.takeFirst();
    }

    QList<int> answers;
    QList<Alert> shown;
    std::function<void()> whileAsked;
};
