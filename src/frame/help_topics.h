#pragma once
// Help by topic number from the help table Cvnhelp in the data folder.
//
// HelpService::callHelpId is the about box's `zcallhelpid`: it remembers the current help
// source, points help at Cvnhelp, shows the topic with the number asked for, then restores the
// remembered source.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace data { class Globals; }

namespace frame {

struct HelpTopic {
    int id = 0;
    QString title;
    QString text;
};

// Every topic of the help table in topic order. Throws dbf::DbfError when the table is
// missing or damaged.
std::vector<HelpTopic> readHelpTopics(const QString& tablePath);
// The help table's file-system path by the data-folder rule.
QString helpTablePath(const data::Globals& globals);

class HelpService {
public:
    // Shows the topic numbered `requested` among `topics` (which may lack it).
    using Display = std::function<void(int requested, const std::vector<HelpTopic>& topics)>;

    static HelpService& instance();

    const QString& source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }
    void setDisplay(Display display) { display_ = std::move(display); }

    // zcallhelpid. Returns false when the help table cannot be read (the reason in `error`).
    bool callHelpId(int topic, const data::Globals& globals, QString* error = nullptr);

private:
    QString source_;
    Display display_;
};

inline constexpr const char* kHelpTableName = "Cvnhelp";

} // namespace frame
