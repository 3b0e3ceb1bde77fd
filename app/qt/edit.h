// A single-line edit field. A text pasted into it (Ctrl+V, Shift+Insert, the
// context menu's "Paste", the middle button's selection paste) or dropped on
// it is kept up to its first line break, a carriage return or a line feed, and
// the rest is dropped, as a field of one line cannot hold more:
//
//   "1105122190\n"  -> "1105122190"
//   "12\r\n34"      -> "12"
//   "\n1105122190"  -> nothing is pasted; the field stays as it was
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

// The text up to its first carriage return or line feed; all of it when it
// has none.
QString FirstLine(const QString& text);

class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TEdit(const QString& text, QWidget* parent = nullptr);

    // Puts the first line of the clipboard's text (or of the selection's, for
    // QClipboard::Selection) at the caret in place of any selected text. An
    // empty first line and a read-only field change nothing.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
