// Program B of the start-up benchmark: the smallest Qt Widgets window, one
// label, ending the run after its first paint the same way as program A.
#include <QApplication>
#include <QLabel>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Quendra"));
    startup_bench::WatchFirstPaint(&label, [] { QCoreApplication::exit(0); });
    label.show();
    return application.exec();
}
