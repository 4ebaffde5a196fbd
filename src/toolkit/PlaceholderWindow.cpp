/*
 * Shows one fixed label as a top-level window and returns the event loop's exit code once it ends.
 */
#include "toolkit/PlaceholderWindow.h"

#include <QApplication>
#include <QLabel>

namespace toolkit {

int RunPlaceholderWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label("Vellumar: the ORVANE Knowledge Base reader is being built.");
    label.setWindowTitle("Vellumar");
    label.setMargin(40);
    label.resize(520, 160);
    label.show();
    return app.exec();
}

} // namespace toolkit
