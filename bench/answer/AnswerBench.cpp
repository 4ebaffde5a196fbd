// Find Next in a 1 MB answer, pressed again and again, beside Qt's own QTextDocument::find on
// the same editor (moving the editor's cursor to each hit, as a Qt program's Find Next does),
// in one run with the two sides alternating; medians per press. Two answers: one where the
// phrase recurs every 10 kB (each press scans about as far), one where it stands only at the
// end (each press scans the whole text). Flat means the later presses cost what the first do.
//
//   answer_bench
#include "forms/AnswerSearch.h"
#include "toolkit/Form.h"
#include "toolkit/Memo.h"

#include "support/Timing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kPresses = 60;
constexpr int kRounds = 5;

using benchsupport::Median;
using benchsupport::Milliseconds;

// About 1 MB of prose in lines, with "Needle phrase" every `spacing` characters (0: only once,
// at the very end).
String Answer(int spacing)
{
    const char* const words[] = {"grid ",   "column ", "the ",   "table ", "index ",  "Field ", "value ",
                                 "record ", "cursor ", "query ", "form ",  "äußere ", "naïve "};
    String text;
    text.reserve(1 << 20);
    unsigned seed = 7;
    int sinceHit = 0;
    while (text.size() < (1 << 20)) {
        seed = seed * 1103515245u + 12345u;
        const String word = QString::fromUtf8(words[(seed >> 16) % std::size(words)]);
        text += word;
        sinceHit += int(word.size());
        if (spacing > 0 && sinceHit >= spacing) {
            text += QStringLiteral("Needle phrase ");
            sinceHit = 0;
        }
        if ((seed >> 8) % 13 == 0) {
            text += QLatin1Char('\n');
        }
    }
    if (spacing == 0) {
        text += QStringLiteral("Needle phrase");
    }
    return text;
}

void Run(TMemo& memo, const char* name, int spacing)
{
    memo.SetText(Answer(spacing));
    auto* editor = static_cast<QPlainTextEdit*>(memo.Widget());
    QTextDocument* document = editor->document();
    const String phrase = QStringLiteral("needle PHRASE");
    std::vector<std::vector<double>> ours(kPresses);
    std::vector<std::vector<double>> qts(kPresses);
    for (int round = 0; round < kRounds; ++round) {
        memo.SetSelStart(0);
        for (int press = 0; press < kPresses; ++press) {
            ours[press].push_back(Milliseconds([&] {
                if (!FindInMemo(memo, phrase, TFindOptions{frDown}) && spacing > 0) {
                    std::fprintf(stderr, "answer_bench: press %d found nothing\n", press);
                }
            }));
            if (spacing == 0) {
                memo.SetSelStart(0);
            }
        }
        editor->setTextCursor(QTextCursor(document));
        for (int press = 0; press < kPresses; ++press) {
            qts[press].push_back(Milliseconds([&] {
                const QTextCursor hit = document->find(phrase, editor->textCursor());
                if (!hit.isNull()) {
                    editor->setTextCursor(hit);
                    editor->ensureCursorVisible();
                }
            }));
            if (spacing == 0) {
                editor->setTextCursor(QTextCursor(document));
            }
        }
    }
    const auto report = [&](const char* which, int from, int to) {
        std::vector<double> a;
        std::vector<double> b;
        for (int press = from; press < to; ++press) {
            a.push_back(Median(ours[press]));
            b.push_back(Median(qts[press]));
        }
        const double o = Median(a);
        const double q = Median(b);
        std::printf("%-34s %-14s ours %8.3f ms   Qt find %8.3f ms   ours/Qt %5.2f\n", name, which, o, q,
                    o / q);
    };
    report("press 1", 0, 1);
    report("presses 2-10", 1, 10);
    report("last 10 presses", kPresses - 10, kPresses);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TComponent owner(nullptr);
    auto* form = new TForm(&owner);
    form->SetBounds(0, 0, 700, 500);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetAlign(alClient);
    memo->SetReadOnly(true);
    form->Show();
    std::printf("the answer: %d characters\n", int(Answer(10000).size()));
    std::printf("(press 1, presses 2-10 and the last 10, medians)\n");
    Run(*memo, "phrase every 10 kB", 10000);
    Run(*memo, "phrase only at the end", 0);
    return 0;
}
