// A window as small as a window gets, for proving that the screen reader's speech is recorded
// before the program's own windows are listened to: a title and two buttons.
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("speech-check"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Speech check"));
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("Alpha"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Bravo"), &window));
    window.show();
    window.activateWindow();
    return app.exec();
}
