#include "download/ui/download_window.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "base/system_clock.h"
#include "base/ui/announcer.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "download/ui/serial_port_link.h"

namespace appgen {

namespace {

// Shown while the image is sent. The transfer calls it from its own thread and only writes
// the counter, which the window reads a few times a second: a repaint (and a new layout of
// "block n of 120") for every block cost many times what the transfer does. A new step (the
// cradle, the handshake, the blocks) is passed to the window's thread to show at once.
class ProgressWindow final : public QDialog, public DownloadProgress {
  public:
    // Not a child of the owner: the owner is disabled while the port is in use, and a child
    // window would be disabled with it, Cancel and Escape included. It stays the owner's
    // dialog for the window manager, and opens over it.
    ProgressWindow(QWidget* owner, const LanguageState& language)
        : m_owner(owner ? owner->window() : nullptr), m_language(language),
          m_pace(m_counter, m_clock, UpdatesPerSecond) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* text = new QLabel;
        setControlId(text, ProgressTextControl);
        m_phase = new QLabel;
        m_phase->setObjectName(QStringLiteral("phase"));
        m_phase->setMinimumWidth(m_phase->fontMetrics().horizontalAdvance(
            fromBytes(phaseText({DownloadPhase::Step::WaitingForTerminal, 3, 3}, language))));
        m_bar = new QProgressBar;
        m_bar->setRange(0, 100);
        m_bar->setMinimumWidth(260);
        // The phase labels the bar, which a screen reader reads with it; it is no loose text of
        // the window read again with every announcement.
        m_phase->setBuddy(m_bar);
        auto* cancel = new QPushButton;
        cancel->setText(fromBytes(packTextOr(language, 810, "Cancel")));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(m_phase);
        layout->addWidget(m_bar);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        applyLabels(this, ProgressWindowLabels, language);
        connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
        // Never early, so that no look at the counter falls short of the pace's interval.
        m_look.setTimerType(Qt::PreciseTimer);
        m_look.setInterval(LookIntervalMs);
        connect(&m_look, &QTimer::timeout, this, [this] { showReading(m_pace.take()); });
    }

    void open() override {
        m_cancelled = false;
        m_counter.setPercent(0);
        QMetaObject::invokeMethod(this, [this] {
            m_spokenStep.reset();
            m_pace.restart();
            showReading(m_pace.take());
            if (m_owner && !isVisible()) {
                winId();
                windowHandle()->setTransientParent(m_owner->windowHandle());
                adjustSize();
                move(m_owner->frameGeometry().center() - rect().center());
            }
            show();
            raise();
            m_look.start();
        });
    }
    void showPhase(const DownloadPhase& phase) override {
        if (m_counter.setPhase(phase))
            QMetaObject::invokeMethod(this, [this] { showReading(m_pace.take()); });
    }
    void setValue(int percent) override { m_counter.setPercent(percent); }
    void close() override {
        QMetaObject::invokeMethod(this, [this] {
            m_look.stop();
            showReading(m_pace.flush()); // the last value and phase, before the window goes
            hide();
        });
    }
    [[nodiscard]] bool cancelled() const override { return m_cancelled; }

  protected:
    void reject() override { m_cancelled = true; } // Escape asks to stop, like Cancel

  private:
    // The pace allows a little more than the window's looks, so that a look a moment late
    // does not find the one before too recent and wait for the next.
    static constexpr int UpdatesPerSecond = 5;
    static constexpr int LookIntervalMs = 250;

    static constexpr qint64 PhaseSpeechIntervalMs = 10000;

    // On the window's thread.
    void showReading(const std::optional<ProgressReading>& reading) {
        if (!reading) return;
        if (reading->percent != m_bar->value()) m_bar->setValue(reading->percent);
        if (!reading->phase) return;
        if (const QString phase = fromBytes(phaseText(*reading->phase, m_language));
            phase != m_phase->text()) {
            m_phase->setText(phase);
            speakPhase(reading->phase->step, phase);
        }
    }
    // A screen reader hears the phase when it begins, and a block's number now and then; the
    // first phase it reads with the window.
    void speakPhase(DownloadPhase::Step step, const QString& text) {
        const bool newStep =
            !m_spokenStep || *m_spokenStep != step || step != DownloadPhase::Step::SendingBlock;
        if (!newStep && m_sinceSpoken.isValid() && m_sinceSpoken.elapsed() < PhaseSpeechIntervalMs)
            return;
        const bool first = !m_spokenStep;
        m_spokenStep = step;
        m_sinceSpoken.start();
        if (!first && isVisible()) announce(this, text);
    }

    QPointer<QWidget> m_owner;
    const LanguageState& m_language; // the session's, unchanged while a download runs
    QLabel* m_phase;
    QProgressBar* m_bar;
    std::atomic<bool> m_cancelled{false};
    ProgressCounter m_counter; // written by the transfer, read by the window
    SystemClock m_clock;
    ProgressPace m_pace; // on the window's thread, as everything below
    QTimer m_look;
    std::optional<DownloadPhase::Step> m_spokenStep;
    QElapsedTimer m_sinceSpoken;
};

// Message boxes asked from the transfer's thread, shown on the window's thread.
class WindowThreadDialogs final : public Dialogs {
  public:
    WindowThreadDialogs(Dialogs& dialogs, QObject* windowThreadObject)
        : m_dialogs(dialogs), m_context(windowThreadObject) {}
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        Answer answer = Answer::Cancel;
        QMetaObject::invokeMethod(
            m_context, [&] { answer = m_dialogs.message(caption, text, icon, buttons); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }

  private:
    Dialogs& m_dialogs;
    QObject* m_context;
};

} // namespace

DownloadResult runDownload(ApplicationTemplate& tmpl, const LanguageState& language,
                           const DownloadRequest& request, LinkState& state, Dialogs& dialogs,
                           QWidget* owner) {
    ProgressWindow progress(owner, language);
    WindowThreadDialogs threadDialogs(dialogs, &progress);
    // The transfer works on a copy, so that nothing on this thread reads the template while
    // it is normalised; the normalised copy comes back afterwards, as a save leaves it.
    auto copy = std::make_unique<ApplicationTemplate>(tmpl);
    DownloadResult result = DownloadResult::PortNotOpened;

    QThread* worker = QThread::create([&] {
        SerialPortLink link;
        const SerialPortTerminals terminals;
        SystemClock clock;
        StringLoader strings(language);
        // A device that cannot be locked is used, but never without a word.
        link.onWarning([&](const std::string& text) {
            const std::string caption(strings.loadString(StringId::Download, 1));
            (void)threadDialogs.message(caption, text, MessageIcon::Exclamation,
                                        MessageButtons::Ok);
        });
        DownloadContext context{link, clock, threadDialogs, strings, progress, terminals};
        result = downloadApplication(context, state, *copy, request);
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    const bool ownerWasEnabled = owner && owner->isEnabled();
    if (owner) owner->setEnabled(false); // no other command while the port is in use
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    if (owner) owner->setEnabled(ownerWasEnabled);
    tmpl = *copy;
    return result;
}

} // namespace appgen
