#pragma once

#include <QObject>

// Accessory: the program has no taskbar entry (the status item and the popover only). Regular: its windows show in
// the taskbar. The program is regular while at least one user holds it so (the settings window, a user-started
// update check); each user releases only its own hold.
class ActivationPolicy : public QObject
{
    Q_OBJECT
public:
    enum class Policy { Accessory, Regular };

    static ActivationPolicy &shared();
    explicit ActivationPolicy(QObject *parent = nullptr);
    ~ActivationPolicy() override;

    Policy policy() const { return m_holds > 0 ? Policy::Regular : Policy::Accessory; }
    int holdCount() const { return m_holds; }

    void acquireRegular();
    // A release without a matching acquire changes nothing.
    void releaseRegular();

Q_SIGNALS:
    void policyChanged(ActivationPolicy::Policy policy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyToWindows();

    int m_holds = 0;
};
