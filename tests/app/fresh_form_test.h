// The base of the suites that look at the window as it starts: each test
// function gets a window of its own, created before it and deleted after it,
// so none sees what an earlier one did to the fields.
#pragma once

#include <QObject>

#include "convert.h"

class FreshFormTest : public QObject {
    Q_OBJECT

  protected:
    TForm1* form_ = nullptr;

  private slots:
    void init() { form_ = new TForm1(); }
    void cleanup() {
        delete form_;
        form_ = nullptr;
    }
};
