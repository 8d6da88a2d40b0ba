#include "UI_Manager.h"

#include "Preferences.h"
#include "ScaleFactors.h"
#include "blocks/BlockMetrics.h"
#include "blocks/Workspace.h"

#include <QDir>

UI_Manager::UI_Manager(const QRect &screenGeometry)
{
    const double s = preferences().uiScaleFactor;
    BlockMetrics::compute(s);
    const ScaleFactors factors(s, screenGeometry.width());
    ScaleFactors::set(factors);

    // Created one level deep only; a build folder whose parent is missing stays missing.
    QDir().mkdir(Preferences::perUserFolder());
    QDir().mkdir(preferences().buildFolder);

    m_workspace = std::make_unique<Workspace>(QPoint(factors.P, 0), int(20 * s));
}

UI_Manager::~UI_Manager() = default;
