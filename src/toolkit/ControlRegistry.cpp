#include "toolkit/ControlImpl.h"

#include <QHash>

// Which control each control's widget belongs to; the event filter and the hint chain find
// controls from the widgets Qt names.

namespace {

QHash<const QWidget*, TControl*>& Registry()
{
    static QHash<const QWidget*, TControl*> registry;
    return registry;
}

} // namespace

void RegisterControlWidget(const QWidget* widget, TControl* control)
{
    Registry().insert(widget, control);
}

void UnregisterControlWidget(const QWidget* widget)
{
    Registry().remove(widget);
}

TControl* TControl::FromWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = Registry().constFind(w);
        if (it != Registry().constEnd()) {
            return it.value();
        }
        if (w->isWindow()) {
            break;
        }
    }
    return nullptr;
}
