/*
 * Sets up the Qt application, shows one window and runs events.
 */
#include "application.h"
#include "tintor.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitializeApplication(app);
    TTintor window;
    window.show();
    return app.exec();
}
