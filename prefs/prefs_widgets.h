#pragma once

#include <functional>
#include <QLabel>
#include <QObject>

class Prompter;
class QCheckBox;
class QLineEdit;
class QPushButton;

// A label for a long path: it shows as much of the path as fits, eliding the middle, and the whole path
// in its tooltip. text() stays the whole path.
class PathLabel final : public QLabel {
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);
    void setPath(const QString& path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Keeps out of a box, as they are typed or pasted, the characters the preferences record cannot hold.
// clean drops characters silently; what permits still refuses is undone with the program's message.
class TextGuard final : public QObject {
    Q_OBJECT

public:
    TextGuard(QLineEdit* box, Prompter& prompter, std::function<bool(const QString&)> permits,
              std::function<QString(const QString&)> clean = {});

private:
    void onEdited(const QString& text);
    void replaceText(const QString& text, int removed);

    QLineEdit* m_box;
    Prompter& m_prompter;
    std::function<bool(const QString&)> m_permits;
    std::function<QString(const QString&)> m_clean;
    QString m_accepted;
};

// The controls of the preferences dialog, made with their design names.
namespace PrefsWidgets {

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent);
QPushButton* button(const QString& name, const QString& caption, QWidget* parent);
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent);

// The record keeps a box's state as 0 unchecked, 1 checked and 2 grey.
int stateOf(const QCheckBox* box);
void setState(QCheckBox* box, int state);

} // namespace PrefsWidgets
