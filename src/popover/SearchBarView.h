#pragma once

#include <QWidget>

class QLineEdit;
class RemindersData;

// The search field under the toolbar while the search is on: every change goes straight into the store's search
// text, and the field takes the focus each time it is shown.
class SearchBarView : public QWidget
{
    Q_OBJECT
public:
    SearchBarView(RemindersData &data, QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    RemindersData &m_data;
    QLineEdit *m_field;
};
