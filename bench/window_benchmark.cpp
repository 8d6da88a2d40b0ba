// The cost of what every mouse move does: repaint the workspace, repaint the panels,
// regenerate the sketch and show it; of a zoom step, and of a picture of the program. Programs of N
// blocks are written as project files and opened the way the user opens them, then the pointer is
// moved over the window. The sizes may be given on the command line.

#include "BenchSupport.h"

#include "base/blocks/ProjectKeys.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/PictureWriter.h"
#include "gui/project/SaveLoadPanel.h"
#include "gui/workspace/ProgramPicture.h"
#include "gui/workspace/WorkspaceView.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int runs = 31;

namespace Key = ProjectKeys::BlockObject;

QJsonObject slot(const char *type, const QString &text)
{
    QJsonObject object{{Key::objectType, 15},
                       {Key::signature, QString(type) + ':'},
                       {Key::codeCall, ""},
                       {Key::mainColor, "#648ee4"}};
    if (!text.isEmpty())
        object.insert(Key::lineEditText, text);
    return object;
}

QJsonObject
block(int type, const QString &signature, const QString &code, const QJsonArray &args = {})
{
    QJsonObject object{{Key::objectType, type},
                       {Key::signature, signature},
                       {Key::codeCall, code},
                       {Key::mainColor, "#e89046"}};
    if (!args.isEmpty())
        object.insert(Key::arguments, args);
    return object;
}

// A program of about `count` blocks in stacks of 25 statements: waits with numbers,
// ifs holding a comparison with a sum inside, and prints. Spread out, the stacks lie in
// rows going far below the window; piled, they all lie in view on top of each other.
QByteArray program(int count, bool piled)
{
    QJsonArray heads;
    int made = 0;
    for (int stack = 0; made < count; ++stack) {
        QJsonArray chain;
        QJsonObject start = block(8, "void:Включить вывод на экран", "Serial.begin(9600)");
        start.insert(Key::positionX, 40 + (stack % 6) * 260);
        start.insert(Key::positionY, piled ? 20 : 20 + (stack / 6) * 700);
        chain.append(start);
        ++made;
        for (int i = 0; i < 24 && made < count; ++i) {
            if (i % 3 == 0) {
                const QJsonArray sum{block(12,
                                           "n:%n  +  %n",
                                           "(%n + %n)",
                                           {slot("n", "1"), slot("n", QString::number(i))}),
                                     slot("a", "10")};
                chain.append(block(1,
                                   "void:Если %bool то:",
                                   "if(%b) {",
                                   {block(9, "bool:  %a < %a  ", "%a < %a", sum)}));
                chain.append(block(
                        8, "void:Напечатать %a", "Serial.println(%s)", {slot("a", "Привет")}));
                chain.append(block(13, "void:", "}"));
                made += 6;
            } else {
                chain.append(
                        block(8, "void:Подождать %n секунд", "delay(%n*1000)", {slot("n", "1")}));
                made += 2;
            }
        }
        heads.append(chain);
    }
    return QJsonDocument(QJsonObject{{ProjectKeys::Document::heads, heads}}).toJson();
}

void measure(int count, bool piled, const QString &folder)
{
    const QString path = folder + QString("/program%1.zvx").arg(count);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(program(count, piled));
    file.close();
    const char *suffix = piled ? "_all_in_view" : "";

    QWidget host;
    host.resize(1600, 900);
    UI_Manager manager(host.size(), &host, QString(), nullptr, QRect(0, 0, 1920, 1080));
    manager.openProject(path);
    manager.relayout(1600, 900);

    const double move
            = medianMs(runs, [&](int i) { manager.mouseMoved(400 + (i % 2) * 300, 300); });
    std::printf("mouse_move%s N=%d median_ms=%.3f runs=%d\n", suffix, count, move, runs);
    const double paint = medianMs(runs, [&](int) { manager.workspaceView().paintWorkspace(); });
    std::printf("paint_workspace%s N=%d median_ms=%.3f runs=%d\n", suffix, count, paint, runs);
    // In and out by turns around the middle: the stacks move, the view repaints.
    const double zoom = medianMs(runs, [&](int i) { manager.zoomBy(i % 2 ? -1 : 1); });
    std::printf("zoom_step%s N=%d median_ms=%.3f runs=%d\n", suffix, count, zoom, runs);
    if (!piled) {
        constexpr int exports = 5;
        const double svg = medianMs(exports, [&](int) {
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            const auto picture = std::make_shared<const ProgramPicture>(manager.workspace());
            SlotStamps stamps = PictureWriter::stampsFor(PictureWriter::Format::Svg);
            for (const SlotStamps::Field &field : picture->slotFields())
                stamps.add(field);
            PictureWriter(picture, std::move(stamps), PictureWriter::Format::Svg).write(file);
        });
        std::printf("export_svg N=%d median_ms=%.3f runs=%d\n", count, svg, exports);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const WindowBenchEnvironment environment(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {500, 1000, 2000, 5000};
    for (bool piled : {false, true}) {
        for (int count : sizes)
            measure(count, piled, environment.home());
    }
    return 0;
}
