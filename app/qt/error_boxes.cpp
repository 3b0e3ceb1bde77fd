#include "error_boxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>

#include "error_texts.h"
#include "fixed_size.h"
#include "form.h"
#include "message_text.h"
#include "qt_text.h"

namespace {

TMessageBoxRunner& MessageBoxRunner() {
    static TMessageBoxRunner runner;
    return runner;
}

// The box is modal to the whole application. Once answered, the window that
// owned it is active again, with the focus on the control that had it; a
// window manager may not do this by itself.
void ShowMessageBox(QWidget* owner, const QString& caption, const std::string& text) {
    const QPointer<QWidget> active = owner;
    {
        QMessageBox box(QMessageBox::Critical, caption, QtText(text), QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);  // a rejected text is shown as typed, never as markup
        box.setWindowModality(Qt::ApplicationModal);
        FitMessageToScreen(box);
        KeepFixedSizeWhereMaximisable(box);
        if (MessageBoxRunner())
            MessageBoxRunner()(box);
        else
            box.exec();
    }
    if (active != nullptr && active->isVisible()) active->activateWindow();
}

std::string ModuleName() {
    return Utf8Text(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// The active window owns the box. Where the desktop activates no window of
// ours (a Wayland compositor may not, without a keyboard), the main window
// does, so that the box still opens over it rather than on its own.
QWidget* ErrorBoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainForm;
}

void ShowFallbackBox(const quendra_window::TErrorFacts& facts) {
    ShowMessageBox(nullptr, QtText(quendra_window::kFallbackBoxCaption),
                   quendra_window::FallbackBoxText(facts.ClassName, ModuleName(), facts.Message));
}

}  // namespace

void ReportUnhandledError(std::exception_ptr error) noexcept {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const quendra_window::TErrorFacts facts = quendra_window::ErrorFacts(error);
    switch (facts.Show) {
        case quendra_window::TErrorShow::Nothing:
            return;
        case quendra_window::TErrorShow::ErrorBox:
            ShowMessageBox(ErrorBoxOwner(), QGuiApplication::applicationDisplayName(),
                           quendra_window::ErrorBoxText(facts.Message));
            return;
        case quendra_window::TErrorShow::FallbackBox:
            ShowFallbackBox(facts);
            return;
    }
}

void ShowStartUpErrorBox(std::exception_ptr error) noexcept {
    ShowFallbackBox(quendra_window::ErrorFacts(error));
}

void SetMessageBoxRunner(TMessageBoxRunner runner) { MessageBoxRunner() = std::move(runner); }
