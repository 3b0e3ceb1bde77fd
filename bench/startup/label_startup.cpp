// Program B of the start-up benchmark: the smallest Qt Widgets window, one
// label, ending the run after its first paint the same way as program A.
//
// label_startup             the label at its own size
// label_startup 532x260     the label with that fixed client size, so that its
//                           backing store is as large as the real window's
#include <QApplication>
#include <QLabel>
#include <cstdio>

#include "first_paint.h"

namespace {

// "532x260" -> that size; an invalid size for anything else.
QSize ParseSize(const char* text) {
    int width = 0;
    int height = 0;
    char end = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

}  // namespace

int main(int argc, char** argv) {
    const QSize size = argc > 1 ? ParseSize(argv[1]) : QSize();
    if (argc > 2 || (argc == 2 && !size.isValid())) {
        std::fprintf(stderr, "usage: label_startup [WIDTHxHEIGHT]\n");
        return 2;
    }
    int toolkit_argc = 1;
    QApplication application(toolkit_argc, argv);
    QLabel label(QStringLiteral("Quendra"));
    if (size.isValid()) label.setFixedSize(size);
    startup_bench::WatchFirstPaint(&label, [] { QCoreApplication::exit(0); });
    label.show();
    return application.exec();
}
