#include "toolkit/PixelRows.h"

#include "toolkit/BitmapResources.h"
#include "toolkit/BitmapResourcesImpl.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> DrawPixelRows(std::span<const char* const> xpmLines, double ratio)
{
    const std::optional<XpmHeader> header = xpmLines.empty() ? std::nullopt : ReadXpmHeader(xpmLines[0]);
    if (!header || xpmLines.size() < static_cast<std::size_t>(1 + header->Colours + header->Height)) {
        return {};
    }
    const int width = header->Width;
    const int height = header->Height;
    const int colours = header->Colours;
    const std::span<const char* const> rows = xpmLines.subspan(1 + colours, height);
    for (const char* row : rows) {
        if (!row || std::string(row).size() < static_cast<std::size_t>(width)) {
            return {};
        }
    }
    std::vector<std::string> out(xpmLines.begin(), xpmLines.begin() + 1 + colours);
    if (ratio == 1.0) {
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
    const int deviceWidth = static_cast<int>(std::ceil(width * ratio));
    const int deviceHeight = static_cast<int>(std::ceil(height * ratio));
    out[0] = std::to_string(deviceWidth) + " " + std::to_string(deviceHeight) + " " +
             std::to_string(colours) + " 1";
    // Beyond the edges the picture goes on as its border pixels, so no shape is cut there, and
    // a staircase running into an edge goes on beyond it.
    const auto at = [&](int column, int row) {
        return rows[std::clamp(row, 0, height - 1)][std::clamp(column, 0, width - 1)];
    };
    const auto continues = [&](int column, int row, char colour) {
        return column < 0 || row < 0 || column >= width || row >= height || rows[row][column] == colour;
    };
    for (int deviceRow = 0; deviceRow < deviceHeight; ++deviceRow) {
        std::string line(deviceWidth, ' ');
        const double y = (deviceRow + 0.5) / ratio;
        const int row = std::min(static_cast<int>(y), height - 1);
        const double fy = y - row;
        for (int deviceColumn = 0; deviceColumn < deviceWidth; ++deviceColumn) {
            const double x = (deviceColumn + 0.5) / ratio;
            const int column = std::min(static_cast<int>(x), width - 1);
            const double fx = x - column;
            const char here = at(column, row);
            char colour = here;
            // The corner of the pixel the point lies toward: when the two pixels beside that
            // corner share a colour and the staircase they make goes on one pixel further both
            // ways, the corner's triangle belongs to them.
            const int sx = fx < 0.5 ? -1 : 1;
            const int sy = fy < 0.5 ? -1 : 1;
            // A point on the diagonal itself belongs to the side below it, so the two pixels of
            // a step agree on where the line runs.
            const double toCorner = (sx < 0 ? fx : 1 - fx) + (sy < 0 ? fy : 1 - fy);
            const bool onDiagonal = std::abs(toCorner - 0.5) < 1e-9;
            if (onDiagonal ? sy > 0 : toCorner < 0.5) {
                const char beside = at(column + sx, row);
                if (beside != here && beside == at(column, row + sy) &&
                    continues(column + sx, row - sy, here) && continues(column - sx, row + sy, here)) {
                    colour = beside;
                }
            }
            line[deviceColumn] = colour;
        }
        out.push_back(std::move(line));
    }
    return out;
}

bool RegisterPixelRowsResource(const String& name, std::span<const char* const> xpmLines)
{
    if (DrawPixelRows(xpmLines, 1.0).empty()) {
        return RegisterBitmapResource(name, xpmLines);
    }
    std::vector<std::string> lines(xpmLines.begin(), xpmLines.end());
    return RegisterDrawnBitmapResource(name, [lines = std::move(lines)](double ratio) {
        std::vector<const char*> text;
        text.reserve(lines.size());
        for (const std::string& line : lines) {
            text.push_back(line.c_str());
        }
        return DrawPixelRows(text, ratio);
    });
}
