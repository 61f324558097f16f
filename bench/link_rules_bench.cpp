// Link rules are evaluated for every link that arrives: with 10 000 rules in
// the settings (none of which matches, the worst case) the decision must stay
// well under a millisecond. Compiling the rules happens once per change of the
// settings file and is timed on its own.
#include "links/LinkDecision.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A fixed world for the decision, with no AppState, settings or processes behind it: one family,
// profiles Home and Work, nothing open or held, and no default or last profile. The rules below
// name firefox and Work, so their target exists here. The answers are constant, so runs differ
// only in the number of rules.
struct OneBrowserWorld : links::LinkWorld {
    // Builds a new list with a copy of the family at each call. The id must be known to
    // AppFamilies, as the result is dereferenced unchecked.
    QList<AppFamily> families() const override { return {*AppFamilies::byId(QStringLiteral("firefox"))}; }
    QString selectedFamilyId() const override { return QStringLiteral("firefox"); }
    std::optional<QString> selectedProfile() const override { return QStringLiteral("Home"); }
    QStringList profiles(const AppFamily&) const override { return {QStringLiteral("Home"), QStringLiteral("Work")}; }
    bool profileAppOpen(const AppFamily&, const QString&) const override { return false; }
    bool profileHeld(const AppFamily&, const QString&) const override { return false; }
    std::optional<QString> defaultLinkProfile() const override { return std::nullopt; }
    std::optional<QString> defaultLinkFamily() const override { return std::nullopt; }
    std::optional<QString> lastProfile() const override { return std::nullopt; }
};

// A mix of what people write: hosts, subdomain wildcards, paths, sources.
QVariantList rules(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QVariantMap rule{{"family", "firefox"}, {"profile", "Work"}};
        switch (i % 4) {
        case 0:
            rule.insert("pattern", QStringLiteral("host%1.example.com").arg(i));
            break;
        case 1:
            rule.insert("pattern", QStringLiteral("*.corp%1.test").arg(i));
            break;
        case 2:
            rule.insert("pattern", QStringLiteral("github.com/team%1/*").arg(i));
            break;
        case 3:
            rule.insert("pattern", QStringLiteral("*docs*/*/page%1?*").arg(i));
            rule.insert("source", QStringLiteral("mail%1").arg(i));
            break;
        }
        list.append(rule);
    }
    return list;
}

// No pattern above fits this host, and the utm_ parameters give the clean-up something to remove.
const QString kLink = QStringLiteral(
    "https://www.example.org/some/long/path/to/a/page.html?id=12345&utm_source=newsletter&utm_medium=mail&ref=abc#section-2");

void BM_DecideWithRules(benchmark::State& state)
{
    // Compiled before the loop, so that only the decision is timed.
    const links::RuleBook book = links::RuleBook::compile(rules(int(state.range(0))));
    const OneBrowserWorld world;
    const links::SourceApplication source{{QStringLiteral("thunderbird"), QStringLiteral("Thunderbird")}};
    // The options hold a pointer to source, which must outlive them.
    const links::RouteOptions options{{true, true}, false, &source};
    for (auto _ : state) {
        const links::RouteDecision decision = links::decideRoute(kLink, book, options, world);
        benchmark::DoNotOptimize(decision.profile);
    }
}
// The run with 0 rules gives the cost of the decision itself, to subtract from the others.
BENCHMARK(BM_DecideWithRules)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CompileRules(benchmark::State& state)
{
    const QVariantList stored = rules(int(state.range(0)));
    for (auto _ : state) {
        // The book is destroyed at the end of each pass, so freeing it is timed as well.
        const links::RuleBook book = links::RuleBook::compile(stored);
        benchmark::DoNotOptimize(book.rules().size());
    }
}
BENCHMARK(BM_CompileRules)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
