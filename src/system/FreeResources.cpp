/*
 * Reads memory figures and open descriptors from /proc and turns each into a whole percentage for
 * the requested pool. Nothing is cached, so each call measures afresh, and the combined pool takes
 * both measurements.
 */
#include "system/FreeResources.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <sys/resource.h>

namespace {

// Cuts fractions off rather than rounding: 2 of 3 gives 66.
int Percent(double part, double whole)
{
    if (whole <= 0) {
        return 100;
    }
    return std::clamp(static_cast<int>(part * 100.0 / whole), 0, 100);
}

int FreeMemoryPercent()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 100;
    }
    // -1 marks a figure not found, as 0 available is a real reading.
    double total = -1;
    double available = -1;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray& line : lines) {
        // Collapsing runs of blanks puts the number second: "MemTotal:   16000 kB" becomes three
        // parts.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) {
            continue;
        }
        bool ok = false;
        const double kb = parts[1].toDouble(&ok);
        if (!ok) {
            continue;
        }
        if (parts[0] == "MemTotal:") {
            total = kb;
        } else if (parts[0] == "MemAvailable:") {
            available = kb;
        }
    }
    return total > 0 && available >= 0 ? Percent(available, total) : 100;
}

int FreeHandlePercent()
{
    rlimit limit{};
    // No share can be worked out of an unlimited or zero limit.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur == 0) {
        return 100;
    }
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists()) {
        return 100;
    }
    // The System filter is needed for descriptors whose links lead to sockets or pipes.
    const double open =
        static_cast<double>(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    const double soft = static_cast<double>(limit.rlim_cur);
    // With 256 open of 1024, 768 remain, giving 75.
    return Percent(std::max(0.0, soft - open), soft);
}

} // namespace

int GetFreeSystemResources(TFreeResource pool)
{
    switch (pool) {
    case gfsrGDIResources:
        return FreeMemoryPercent();
    case gfsrUserResources:
        return FreeHandlePercent();
    case gfsrSystemResources:
        return std::min(FreeMemoryPercent(), FreeHandlePercent());
    }
    return 100;
}
