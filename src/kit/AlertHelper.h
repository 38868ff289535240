#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

constexpr int kAlertFirstButtonReturn = 1000;
constexpr int kAlertSecondButtonReturn = 1001;
// The answer of a question whose two buttons are both actions, when it is closed with Escape.
constexpr int kAlertDismissedReturn = 0;

enum class AlertEscape { AnswersSecondButton, Dismisses };

// Shows a modal alert and returns once the user has answered: the first button (the default)
// answers 1000, the second 1001. Escape or the window's close button answer the second button
// of a question (AnswersSecondButton: its "No"), or kAlertDismissedReturn (Dismisses, and always
// for a box with one button): a box closed without a button never answers its first button,
// and neither does one that ends because the application quits under it. Once the application
// has begun to quit no box opens: it answers as one closed without a button.
// Every text shows as plain text. The completion, when given, receives the answer before it is
// returned. Main thread only.
int showAlert(const QString &messageText,
              const QString &informativeText,
              const QString &firstButtonTitle,
              const std::optional<QString> &secondButtonTitle = std::nullopt,
              const std::function<void(int)> &completion = {},
              AlertStyle style = AlertStyle::Warning,
              QWidget *parent = nullptr,
              AlertEscape escape = AlertEscape::AnswersSecondButton);
