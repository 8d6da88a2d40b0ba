/*
 * Runs the compiler and the uploader on the current sketch and shows how they fared, beside the
 * choice of board, programmer and port. A click leads through start(), which checks and writes the
 * sketch, to one of the two tools; its finish signal comes back to compileFinished or
 * uploadFinished, which list the errors and tell the outcome. The choice lives in BoardChoice: the
 * selectors write to it, and its changed signal brings them back in step. Two timers do the rest,
 * one setting the buttons from the compiler's progress and from changes of the program, the other
 * following the ports as they come and go.
 */
#include "RunPanel.h"

#include "base/core/Fonts.h"
#include "base/core/ScaleFactors.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"
#include "base/firmware/ProgramBuilder.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramSize.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/firmware/UsbBoards.h"
#include "gui/core/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Also the longest a change of the program normally takes to reach the buttons.
constexpr int stateIntervalMs = 200;
// The ports are polled, so a board that is plugged in or pulled out is noticed within about this
// time.
constexpr int portIntervalMs = 500;
// The debugger's controls, watch list and output, in unscaled pixels.
constexpr int debugViewHeight = 380;

// The port source used until setPortSource puts another in its place.
QList<RunPanel::Port> computerPorts()
{
    QList<RunPanel::Port> listed;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        // Both identifiers are needed to recognise a board; a port that lacks either counts as not
        // USB and carries zeros.
        const bool usb = port.hasVendorIdentifier() && port.hasProductIdentifier();
        listed.append({port.portName(),
                       usb,
                       usb ? port.vendorIdentifier() : quint16(0),
                       usb ? port.productIdentifier() : quint16(0)});
    }
    return listed;
}

// A widget of the panel at its size in unscaled pixels.
template<typename W>
std::unique_ptr<W> sized(int width, int height)
{
    // The widget has no parent yet; addWidget gives it one. Sizes are cut to whole pixels: 25 at a
    // scale of 1.5 becomes 37.
    const double S = ScaleFactors::current().S;
    auto widget = std::make_unique<W>();
    widget->setFixedSize(int(width * S), int(height * S));
    return widget;
}

std::unique_ptr<QPushButton> button(const QString &text)
{
    // Tall enough for a caption of two lines. The height stays, while layoutWidgets sets the width
    // anew.
    auto made = sized<QPushButton>(120, 50);
    made->setText(text);
    return made;
}

std::unique_ptr<QProgressBar> progressBar()
{
    auto bar = sized<QProgressBar>(120, 25);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

std::unique_ptr<QComboBox> selector(const QStringList &names, const QString &chosen)
{
    auto box = sized<QComboBox>(120, 25);
    box->addItems(names);
    // A name that is not in the list leaves the first entry chosen.
    box->setCurrentText(chosen);
    return box;
}

// The compiler's own text under a plain sentence: there for the teacher, quieter.
QTextCharFormat compilerTextFormat()
{
    QTextCharFormat format;
    format.setForeground(Qt::darkGray);
    // Never below 6 points, so the text stays legible on a small screen: a scale of 0.5 would give
    // 4.
    format.setFontPointSize(std::max(6, int(8 * ScaleFactors::current().s)));
    return format;
}

} // namespace

RunPanel::RunPanel(Surface *background,
                   QWidget *host,
                   const Tab &tab,
                   const Tools &tools,
                   const QString &appFolderPath,
                   const QString &rememberedPort)
    : UI_Panel(
            background, host, tab, QColor(108, 178, 55, 255), int(220 * ScaleFactors::current().S))
    , m_choice(tools.choice)
    , m_uploader(tools.uploader)
    , m_sketch(tools.sketch)
    , m_rememberedPort(rememberedPort)
    , m_portSource(computerPorts)
    , m_builder(new ProgramBuilder(appFolderPath, this))
{
    // The selectors are filled before anything is connected, so their first values are not written
    // back to the choice. The layout comes last because it moves all these widgets.
    createWidgets();
    connectRuns();
    connectChoice();
    startTimers();
    layoutWidgets();
}

void RunPanel::createWidgets()
{
    m_boardSelector = addWidget(selector(boardNames(), m_choice.board()));
    m_programmerSelector = addWidget(selector(programmerNames(), m_choice.programmer()));
    // Starts empty; the first tick of the port timer fills it.
    m_portSelector = addWidget(sized<QComboBox>(120, 25));
    m_compileButton = addWidget(
            button(QCoreApplication::translate("SaveLoadPanel", "Компиляция \n программы")));
    m_compileProgress = addWidget(progressBar());
    m_uploadButton = addWidget(
            button(QCoreApplication::translate("SaveLoadPanel", "Загрузить \n программу")));
    // Stays shut until updateButtons sees that a compile has reached its size check.
    m_uploadButton->setEnabled(false);
    m_uploadProgress = addWidget(progressBar());
    m_arrangeButton = addWidget(
            button(QCoreApplication::translate("SaveLoadPanel", "Упорядочить \n блоки")));
    m_debugSwitch = addWidget(sized<QCheckBox>(120, 25));
    m_debugSwitch->setText(QCoreApplication::translate("SaveLoadPanel", "Отладка"));
    m_debugSwitch->setToolTip(
            QCoreApplication::translate("SaveLoadPanel",
                                        "Загрузить программу на виртуальную плату так, чтобы "
                                        "выполнять её по блокам"));

    auto outcome = std::make_unique<QLabel>();
    outcome->setWordWrap(true);
    m_outcome = addWidget(std::move(outcome));

    auto offer = std::make_unique<QLabel>();
    offer->setWordWrap(true);
    m_boardOffer = addWidget(std::move(offer));
    m_takeOffer = addWidget(
            std::make_unique<QPushButton>(QCoreApplication::translate("SaveLoadPanel", "Выбрать")));
    m_declineOffer = addWidget(std::make_unique<QPushButton>(
            QCoreApplication::translate("SaveLoadPanel", "Не нужно")));

    auto errorText = std::make_unique<QTextEdit>();
    errorText->setReadOnly(true);
    errorText->setFont(courierFont(int(10 * ScaleFactors::current().s)));
    m_errorText = addWidget(std::move(errorText));
}

void RunPanel::connectRuns()
{
    // Both tools report through the same two signals of ToolchainRun, so for the compiler, too,
    // uploadFinished means that its run has ended.
    ProgramCompiler &compiler = m_builder->compiler();
    connect(&compiler, &ToolchainRun::progressUpdated, m_compileProgress, &QProgressBar::setValue);
    connect(&compiler, &ToolchainRun::uploadFinished, this, &RunPanel::compileFinished);
    connect(&m_uploader, &ToolchainRun::progressUpdated, m_uploadProgress, &QProgressBar::setValue);
    connect(&m_uploader, &ToolchainRun::uploadFinished, this, &RunPanel::uploadFinished);
    connect(m_compileButton, &QPushButton::released, this, &RunPanel::compile);
    connect(m_uploadButton, &QPushButton::released, this, &RunPanel::upload);
    connect(m_arrangeButton, &QPushButton::released, this, &RunPanel::arrangeRequested);
    connect(m_debugSwitch, &QCheckBox::toggled, this, &RunPanel::followDebugging);
    connect(m_takeOffer, &QPushButton::clicked, this, [this] {
        // Copied first, because the setters below can emit changed and run other slots before the
        // port is needed. The board goes before the programmer, which is looked up from the index
        // of the board just set.
        const QString port = m_offeredPort;
        m_choice.setBoard(m_offeredBoard);
        m_choice.setProgrammer(recommendedProgrammer(m_choice.boardIndex()));
        m_choice.setPort(port);
        closeOffer();
    });
    connect(m_declineOffer, &QPushButton::clicked, this, &RunPanel::closeOffer);
}

void RunPanel::connectChoice()
{
    // activated comes only from the user's own pick, so the recommended programmer does not
    // replace another one when code changes the board. The text signal below fires on any change
    // of the entry.
    connect(m_boardSelector,
            QOverload<int>::of(&QComboBox::activated),
            this,
            &RunPanel::boardSelectedEvent);
    connect(m_boardSelector, &QComboBox::currentTextChanged, &m_choice, &BoardChoice::setBoard);
    connect(m_programmerSelector,
            &QComboBox::currentTextChanged,
            &m_choice,
            &BoardChoice::setProgrammer);
    // The choice is given the port's name, which is kept as the entry's data; the visible text is
    // only a label.
    connect(m_portSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_choice.setPort(selectedPort());
    });
    connect(&m_choice, &BoardChoice::changed, this, &RunPanel::showChoice);
    connect(&m_choice, &BoardChoice::changed, this, &RunPanel::followDebugging);
    // A change of the choice also counts as a possible change of the program; sketchChanged
    // compares the text to find out.
    connect(&m_choice, &BoardChoice::changed, this, &RunPanel::programChanged);
}

void RunPanel::startTimers()
{
    // Both timers are children of the panel and stop with it. Neither fires at once, so buttons
    // and ports are first looked at after one full interval.
    auto *stateTimer = new QTimer(this);
    connect(stateTimer, &QTimer::timeout, this, &RunPanel::updateButtons);
    stateTimer->start(stateIntervalMs);
    auto *portTimer = new QTimer(this);
    connect(portTimer, &QTimer::timeout, this, &RunPanel::refreshPorts);
    portTimer->start(portIntervalMs);
}

// Places the fixed controls at set heights, then stacks the optional parts below them. It has to
// run again whenever one of those parts appears, vanishes or changes its text, which is why the
// methods that do so end with it.
void RunPanel::layoutWidgets()
{
    UI_Panel::layoutWidgets();
    const ScaleFactors &scale = ScaleFactors::current();
    // The widgets live in the host, not on the background, so the background's own position is
    // added.
    const int left = background().x() + scale.T + 6;
    const int top = background().y();
    const int width = std::max(0, this->width() - scale.T - 10);
    const auto place = [&](QWidget *widget, int x, int y) {
        // The vertical positions are in unscaled pixels: 120 at a scale of 1.5 lands 180 below the
        // top.
        widget->move(x, top + int(y * scale.S));
        widget->setFixedWidth(width);
    };
    place(m_boardSelector, left, 20);
    place(m_programmerSelector, left, 50);
    place(m_portSelector, left, 80);
    place(m_compileButton, left, 120);
    place(m_compileProgress, left + 2, 175);
    place(m_uploadButton, left, 210);
    place(m_uploadProgress, left + 2, 265);
    place(m_debugSwitch, left, 295);
    place(m_arrangeButton, left, 330);

    // From here on this is the running top edge: each part that is shown moves it down by its own
    // height and a gap.
    int errorTop = m_arrangeButton->y() + m_arrangeButton->height() + int(10 * scale.S);
    // Like the error list, the outcome takes no room while there is none.
    m_outcome->move(left, errorTop);
    if (m_outcome->text().isEmpty()) {
        // Shrunk to nothing instead of hidden, because painting an open panel makes all its
        // widgets visible again.
        m_outcome->setFixedSize(0, 0);
    } else {
        // The text wraps, so its height follows from the width it is given.
        m_outcome->setFixedSize(width, m_outcome->heightForWidth(width));
        errorTop += m_outcome->height() + int(6 * scale.S);
    }
    // The offer takes no room while there is none.
    if (m_offeredPort.isEmpty()) {
        for (QWidget *widget :
             std::initializer_list<QWidget *>{m_boardOffer, m_takeOffer, m_declineOffer})
            widget->setFixedSize(0, 0);
    } else {
        m_boardOffer->move(left, errorTop);
        m_boardOffer->setFixedSize(width, m_boardOffer->heightForWidth(width));
        errorTop += m_boardOffer->height() + int(4 * scale.S);
        // Two equal buttons with a gap of 4 scaled pixels: a width of 200 at scale 1 gives 98
        // each, the second starting at 102.
        const int buttonWidth = std::max(0, (width - int(4 * scale.S)) / 2);
        const int buttonHeight = int(25 * scale.S);
        m_takeOffer->move(left, errorTop);
        m_takeOffer->setFixedSize(buttonWidth, buttonHeight);
        m_declineOffer->move(left + width - buttonWidth, errorTop);
        m_declineOffer->setFixedSize(buttonWidth, buttonHeight);
        errorTop += buttonHeight + int(10 * scale.S);
    }
    // Like the error list, the controls take no room while they are not needed.
    if (m_debugView) {
        m_debugView->move(left, errorTop);
        if (m_debugging) {
            m_debugView->setFixedSize(width, int(debugViewHeight * scale.S));
            errorTop += m_debugView->height() + int(10 * scale.S);
        } else {
            m_debugView->setFixedSize(0, 0);
        }
    }
    m_errorText->move(left, errorTop);
    // The list takes what height is left above a margin of 5 pixels, and nothing when the parts
    // above have used it up.
    if (m_errorsShown)
        m_errorText->setFixedSize(width, std::max(0, size().height() - 5 - errorTop));
    else
        m_errorText->setFixedSize(0, 0);
}

void RunPanel::setDebugView(std::unique_ptr<QWidget> view)
{
    m_debugView = addWidget(std::move(view));
    // addWidget leaves the view hidden, so in a panel that is already open it has to be shown
    // here.
    m_debugView->setVisible(isOpen());
    layoutWidgets();
}

void RunPanel::compile()
{
    // A disabled button sends no release, but this can also be called directly; the button's state
    // then still decides.
    if (m_compileButton->isEnabled())
        start(Run::Compile);
}

void RunPanel::upload()
{
    if (m_uploadButton->isEnabled())
        start(Run::Upload);
}

void RunPanel::setPortSource(PortSource source)
{
    // Takes effect at the next refreshPorts; the list on show is not rebuilt here.
    m_portSource = std::move(source);
}

// A click while the toolchain still works is ignored: a second run in the same build
// folder would spoil the first one's products.
void RunPanel::start(Run run)
{
    if (toolchainWorking()) {
        qDebug() << "run refused: the toolchain is still working";
        return;
    }
    // Read before choiceUsed is emitted, so whatever its slots do, this run keeps the settings it
    // was started with.
    const QString port = m_choice.port();
    const int board = m_choice.boardIndex();
    const int programmer = m_choice.programmerIndex();
    emit choiceUsed();
    const Check check = m_sketch.check();
    // Has to be set before showErrors, which lists these problems even when it is given no errors.
    // They stay for the whole run and are listed again, above the compiler's errors, when it
    // finishes.
    m_problems = check.problems;
    showErrors({});
    // The buttons and the list follow changes made after this run started, whenever the
    // state timer last looked.
    m_checkedSketch = m_sketch.text();
    m_outcome->clear();
    layoutWidgets();
    // Problems that do not stop the run remain in the list while the toolchain works.
    if (check.stopsRun) {
        tellOutcome(QCoreApplication::translate(
                            "SaveLoadPanel",
                            "Программа не запущена: сначала исправьте ошибки, отмеченные на "
                            "блоках красным."),
                    false);
        return;
    }
    const std::optional<SketchFile> sketch = m_sketch.write();
    // Without a written sketch nothing starts, and neither of the started signals is emitted.
    if (!sketch)
        return;
    if (run == Run::Compile) {
        // Emitted before the tool starts, so listeners have heard of the run before its first
        // progress.
        emit compileStarted();
        m_builder->compiler().start(sketch->folder, sketch->name, port, board, programmer);
    } else {
        emit uploadStarted();
        m_uploader.start(sketch->folder, sketch->name, port, board, programmer);
    }
}

// A failed compile lists its errors like a failed upload, so that the blocks concerned can
// be marked: the upload button is usable only after a successful compile.
void RunPanel::compileFinished(int errorCode)
{
    // A failed run empties its bar; a successful one leaves it where the last progress put it.
    if (errorCode != ToolchainContract::Exit::succeeded)
        m_compileProgress->setValue(0);
    // A reference into the compiler's own list: explain() works on the errors in place, and both
    // the panel and the signal then use the result.
    QList<SourceCodeError> &errors = m_builder->compiler().errors();
    m_sketch.explain(errors);
    showErrors(errors);
    // Put into words before the signal goes out, so the sentence describes this run whatever the
    // slots do. It is told after the signal, when listeners already have the errors.
    const QString outcome = compileOutcome(errorCode, !errors.isEmpty());
    emit compileFinishedSignal(errorCode, errors);
    tellOutcome(outcome, errorCode == ToolchainContract::Exit::succeeded);
}

void RunPanel::uploadFinished(int errorCode)
{
    if (errorCode != ToolchainContract::Exit::succeeded)
        m_uploadProgress->setValue(0);
    // The same order as in compileFinished: explain, list, word the outcome, emit, tell.
    QList<SourceCodeError> &errors = m_uploader.errors();
    m_sketch.explain(errors);
    showErrors(errors);
    const QString outcome = uploadOutcome(errorCode, !errors.isEmpty());
    emit uploadFinishedSignal(errorCode, errors);
    tellOutcome(outcome, errorCode == ToolchainContract::Exit::succeeded);
}

QString RunPanel::compileOutcome(int errorCode, bool errors) const
{
    // `errors` only picks the wording. A run can fail without any listed error, and then the
    // sentence must not point to marks on the blocks.
    if (errorCode != ToolchainContract::Exit::succeeded) {
        return errors ? QCoreApplication::translate(
                       "SaveLoadPanel", "Компиляция не удалась: ошибки отмечены на блоках красным.")
                      : QCoreApplication::translate("SaveLoadPanel", "Компиляция не удалась.");
    }
    const std::optional<ProgramSize> size = m_builder->compiler().programSize();
    // A compile can succeed without a known size; the sentence then leaves the numbers out.
    if (!size)
        return QCoreApplication::translate("SaveLoadPanel", "Готово: программа скомпилирована.");
    // The plural of the bytes follows the number. Worked out apart: lupdate's reader of the
    // call loses its way in a template argument list.
    const int bytes = int(std::min<qint64>(size->used, INT_MAX));
    // The limited number only picks the plural form. The size shown comes from the full value, so
    // 3000000000 bytes would still be printed in full.
    return QCoreApplication::translate(
                   "SaveLoadPanel", "Готово: программа занимает %1 байт из %2", nullptr, bytes)
            .arg(ProgramSize::grouped(size->used), ProgramSize::grouped(size->maximum));
}

QString RunPanel::uploadOutcome(int errorCode, bool errors) const
{
    if (errorCode != ToolchainContract::Exit::succeeded) {
        return errors ? QCoreApplication::translate(
                       "SaveLoadPanel", "Загрузка не удалась: ошибки отмечены на блоках красным.")
                      : QCoreApplication::translate("SaveLoadPanel", "Загрузка не удалась.");
    }
    return m_choice.isVirtualBoard()
                   ? QCoreApplication::translate("SaveLoadPanel",
                                                 "Готово: программа загружена в виртуальную плату.")
                   : QCoreApplication::translate("SaveLoadPanel",
                                                 "Готово: программа загружена в плату.");
}

void RunPanel::tellOutcome(const QString &outcome, bool succeeded)
{
    // Where the list below tells what went wrong, the panel says it once, in the list.
    m_outcome->setText(succeeded || !m_errorsShown ? outcome : QString());
    // The label's height depends on its new text, and everything below moves with it.
    layoutWidgets();
    // Carries the sentence even where the panel itself leaves it out.
    emit outcomeTold(outcome);
}

// An explained error shows its plain sentence, then the compiler's own text smaller and in
// grey for whoever wants it; an error no rule explains shows the compiler's text alone.
void RunPanel::showErrors(const QList<SourceCodeError> &errors)
{
    m_errorText->clear();
    // A list just built belongs to the program as it is now, so the next change may mark it again.
    m_listOutOfDate = false;
    QTextCursor cursor(m_errorText->document());
    const QTextCharFormat plain;
    if (!m_problems.isEmpty()) {
        // A blank line between the problems, as between the compiler's errors: the list is
        // narrow, and each wraps over several lines.
        cursor.insertText(QCoreApplication::translate("SaveLoadPanel", "Проверка программы:\n")
                                  + m_problems.join(QStringLiteral("\n\n")) + QLatin1Char('\n'),
                          plain);
        if (!errors.isEmpty())
            cursor.insertText(QStringLiteral("\n"), plain);
    }
    // With neither problems nor errors the heading is still written, but the list then has no size
    // and nobody sees it. With problems alone it is left out.
    if (!errors.isEmpty() || m_problems.isEmpty())
        cursor.insertText(QCoreApplication::translate("SaveLoadPanel", "Ошибки в программе:\n"),
                          plain);
    for (const SourceCodeError &error : errors) {
        if (error.explanation.isEmpty()) {
            cursor.insertText(error.toString(), plain);
        } else {
            cursor.insertText(error.explanation + QLatin1Char('\n'), plain);
            cursor.insertText(error.toString(), compilerTextFormat());
        }
    }
    // Set before the layout, which sizes the list by it. tellOutcome reads it as well, so a
    // finished run has to call showErrors first.
    m_errorsShown = !m_problems.isEmpty() || !errors.isEmpty();
    layoutWidgets();
}

// The list stays for reference, greyed, under a line that says it is from before the change.
void RunPanel::markListOutOfDate()
{
    // Marks a list once: without the second test each further change would put another notice on
    // top.
    if (!m_errorsShown || m_listOutOfDate)
        return;
    m_listOutOfDate = true;
    QTextCursor cursor(m_errorText->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat grey;
    grey.setForeground(Qt::gray);
    // Merging changes the colour alone, so the compiler's text keeps its smaller size.
    cursor.mergeCharFormat(grey);
    // Moving the cursor also drops the selection; otherwise the notice would replace the whole
    // list.
    cursor.movePosition(QTextCursor::Start);
    QTextCharFormat notice;
    notice.setFontItalic(true);
    cursor.insertText(QCoreApplication::translate(
                              "SaveLoadPanel",
                              "Программа изменилась после проверки: список ниже может говорить "
                              "о блоках, которых уже нет. Запустите компиляцию снова.\n\n"),
                      notice);
}

bool RunPanel::debugging() const
{
    // True only with the switch on and the virtual board chosen; a ticked switch alone is not
    // enough.
    return m_debugging;
}

void RunPanel::followDebugging()
{
    const bool virtualBoard = m_choice.isVirtualBoard();
    m_debugSwitch->setEnabled(virtualBoard);
    // The tick is kept while another board is chosen, so coming back to the virtual board turns
    // debugging on again.
    const bool debugging = virtualBoard && m_debugSwitch->isChecked();
    // The slot runs at every change of the choice, a new port included; only a real switch goes
    // further.
    if (debugging == m_debugging)
        return;
    m_debugging = debugging;
    using namespace ToolchainContract::Variable;
    // Set before the signal, so an upload started by one of its slots already uses the new value.
    // When debugging is off the value is an empty text.
    m_uploader.setEnvironmentValue(QLatin1String(debugBuild),
                                   debugging ? QLatin1String(debugBuildOn) : QString());
    layoutWidgets();
    emit debuggingChanged(debugging);
}

void RunPanel::boardSelectedEvent(int index)
{
    qDebug() << "selected " << index;
    // Runs even when the user picks the same board again, which brings the recommended programmer
    // back.
    m_choice.setProgrammer(recommendedProgrammer(index));
}

bool RunPanel::toolchainWorking() const
{
    // Either tool at work blocks both, as they share the build folder.
    return m_builder->compiler().isRunning() || m_uploader.isRunning();
}

// Compile and upload take turns: a compile that reaches its size check opens upload and shuts
// compile, and a changed program does the reverse. Each button is set only when its state differs,
// so the bars are not reset at every tick.
void RunPanel::updateButtons()
{
    ProgramCompiler &compiler = m_builder->compiler();
    if (compiler.sizeCheckReached()) {
        if (!m_uploadButton->isEnabled()) {
            m_uploadButton->setEnabled(true);
            m_uploadProgress->setValue(0);
        }
        if (m_compileButton->isEnabled()) {
            // The flag is used up here. Left standing, it would shut the compile button again at
            // the tick after a change had opened it.
            compiler.clearSizeCheck();
            m_compileButton->setEnabled(false);
        }
    }
    // Looked at last, so when a finished compile and a change meet in one tick, the change wins.
    if (sketchChanged()) {
        markListOutOfDate();
        if (m_uploadButton->isEnabled()) {
            m_uploadButton->setEnabled(false);
            m_uploadProgress->setValue(0);
        }
        if (!m_compileButton->isEnabled()) {
            m_compileButton->setEnabled(true);
            m_compileProgress->setValue(0);
        }
    }
}

void RunPanel::programChanged()
{
    // Only a note: the text is produced at the next tick, once for however many changes came
    // before it.
    m_programChanged = true;
}

bool RunPanel::sketchChanged()
{
    // Reading the note also clears it, so a second call in the same tick reports no change.
    if (!std::exchange(m_programChanged, false))
        return false;
    const QString sketch = m_sketch.text();
    // A block moved and put back, or an edit that leaves the text alone, does not count.
    if (sketch == m_checkedSketch)
        return false;
    m_checkedSketch = sketch;
    return true;
}

// The list is rebuilt only when it changed, so that an open list of ports stays usable. The
// choice learns the port once the list is settled.
void RunPanel::refreshPorts()
{
    // The port that was chosen before the list is rebuilt, to be selected again afterwards.
    const QString current = m_choice.port();
    const QList<Port> ports = availablePorts();
    QStringList names;
    for (const Port &port : ports)
        names.append(port.name);
    {
        // Clearing and filling the list moves its current entry; unblocked, each step would reach
        // the choice as a new port.
        const QSignalBlocker blocker(m_portSelector);
        if (names != listedPorts())
            listPorts(ports);
        // The port from the last session is selected once, when it first turns up. After that the
        // current choice is kept, as long as its port is still there.
        if (!m_portRestored && names.contains(m_rememberedPort)) {
            selectPort(m_rememberedPort);
            m_portRestored = true;
        } else if (!current.isEmpty() && names.contains(current)) {
            selectPort(current);
        }
    }
    // Covers the case where the chosen port is gone: the rebuilt list then stands on its first
    // entry. offerBoards compares with the choice, so it has to come after this.
    m_choice.setPort(selectedPort());
    offerBoards(ports);
}

// What can really be a board comes first: the USB ports, then the virtual board, then
// the computer's other ports. With nothing remembered the first entry is chosen, so a
// computer without a board plugged in starts on the virtual board.
QList<RunPanel::Port> RunPanel::availablePorts() const
{
    QList<Port> boards;
    QList<Port> others;
    for (const Port &port : m_portSource()) {
        if (!port.name.contains(QLatin1String("AMA")))
            (port.usb ? boards : others).append(port);
    }
    // Compares character by character, so COM10 comes before COM3.
    const auto byName = [](const Port &a, const Port &b) { return a.name < b.name; };
    std::sort(boards.begin(), boards.end(), byName);
    std::sort(others.begin(), others.end(), byName);
    // Appended after the sorting, so it keeps its place between the groups: ttyUSB0, the virtual
    // board, ttyS0.
    if (!m_choice.virtualBoardDevice().isEmpty())
        boards.append({virtualBoardPort()});
    return boards + others;
}

void RunPanel::listPorts(const QList<Port> &ports)
{
    // The caller blocks the selector's signals while this runs.
    m_portSelector->clear();
    for (const Port &port : ports) {
        const QString label
                = port.name == virtualBoardPort()
                          ? QCoreApplication::translate("SaveLoadPanel", "Виртуальная плата")
                          : portLabel(port.name, usbBoard(port.vendor, port.product));
        // The name goes along as data; listedPorts, selectedPort and selectPort work with it and
        // never with the label.
        m_portSelector->addItem(label, port.name);
    }
}

void RunPanel::offerBoards(const QList<Port> &ports)
{
    QStringList names;
    for (const Port &port : ports) {
        names.append(port.name);
        const std::optional<UsbBoard> board = usbBoard(port.vendor, port.product);
        // A port is offered only at the refresh where it first appears. A declined offer thus
        // comes back only after the port has been gone for at least one refresh.
        if (!board || m_seenPorts.contains(port.name))
            continue;
        // No offer when this very port and board are chosen already. If several boards appear at
        // once, the last one's offer replaces the others.
        if (m_choice.port() != port.name || m_choice.board() != board->board)
            showOffer(port.name, board->board);
    }
    m_seenPorts = names;
    // The board was pulled out before the user answered, so there is nothing left to choose.
    if (!m_offeredPort.isEmpty() && !names.contains(m_offeredPort))
        closeOffer();
}

void RunPanel::showOffer(const QString &port, const QString &board)
{
    m_offeredPort = port;
    m_offeredBoard = board;
    // The port is shown by its label in the selector, so the list must already hold it.
    m_boardOffer->setText(
            QCoreApplication::translate(
                    "SaveLoadPanel", "К компьютеру подключена плата %1. Выбрать %2 на этом порту?")
                    .arg(m_portSelector->itemText(m_portSelector->findData(port)), board));
    layoutWidgets();
}

void RunPanel::closeOffer()
{
    // An empty port is what layoutWidgets takes for no offer. The list of seen ports is left
    // alone, so the same port is not offered again at the next tick.
    m_offeredPort.clear();
    m_offeredBoard.clear();
    m_boardOffer->clear();
    layoutWidgets();
}

// The selectors show the choice, whoever made it; that writes nothing back.
void RunPanel::showChoice()
{
    const QSignalBlocker boards(m_boardSelector);
    const QSignalBlocker programmers(m_programmerSelector);
    const QSignalBlocker ports(m_portSelector);
    m_boardSelector->setCurrentText(m_choice.board());
    m_programmerSelector->setCurrentText(m_choice.programmer());
    // A chosen port that is not listed leaves the selector without an entry.
    selectPort(m_choice.port());
}

QStringList RunPanel::listedPorts() const
{
    // In the order of the list, since refreshPorts compares order as well as names.
    QStringList names;
    for (int i = 0; i < m_portSelector->count(); ++i)
        names.append(m_portSelector->itemData(i).toString());
    return names;
}

QString RunPanel::selectedPort() const
{
    // Empty when no entry is selected.
    return m_portSelector->currentData().toString();
}

void RunPanel::selectPort(const QString &name)
{
    // An unknown name gives -1, which clears the selection.
    m_portSelector->setCurrentIndex(m_portSelector->findData(name));
}
