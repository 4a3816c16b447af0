#include "crashes/second_form.h"

namespace crashes {

namespace {

std::vector<SecondFormField> build()
{
    std::vector<SecondFormField> f;
    auto a = [&f](const char* target, const char* source) {
        f.push_back({QString::fromLatin1(target), QString::fromLatin1(source), QString(), false});
    };
    auto b = [&f](const char* target, const char* source) {
        f.push_back({QString::fromLatin1(target), QString::fromLatin1(source), QString(), true});
    };
    auto bFixed = [&f](const char* target, const char* fixed) {
        f.push_back({QString::fromLatin1(target), QString(), QString::fromLatin1(fixed), true});
    };

    a("unit_a", "unit_c");
    a("occ_a", "occ_c");
    a("ins_a", "ins_c");
    a("tow_a", "tow_c");
    a("frdir_a", "frdir_c");
    a("todir_a", "todir_c");
    a("dam_a", "dam_c");
    a("dams_a", "dams_c");
    a("type_a", "type_c");
    a("speed_a", "speed_c");
    a("preca_a", "preca_c");
    a("control_a", "control_c");
    a("contc_a", "contc_c");
    a("defect_a", "defect_c");
    for (int n = 1; n <= 4; ++n)
        f.push_back({QStringLiteral("soe_a%1").arg(n), QStringLiteral("soe_c%1").arg(n), QString(), false});
    a("firsthe_a", "firsthe_c");
    a("mosthe_a", "mosthe_c");
    a("action_a", "action_c");
    a("ptoi_a", "ptoi_c");
    a("locnm_a", "locnm_c");
    a("trktp_a", "trktp_c");
    a("trkcls_a", "trkcls_c");
    a("hazmat", "hazmat_c");
    a("age_a", "age_c");
    a("sex_a", "sex_c");
    a("transpt_a", "transpt_c");
    a("safe_a", "safe_c");
    a("airbag_a", "airbag_c");
    a("injury_a", "injury_c");
    a("cond_a", "cond_c");
    a("dui_a", "dui_c");
    // Unit A of the second form is unit 3, so its posted speed and hazardous material
    // released are unit 3's.
    a("postspd", "postspc");
    a("hazmatre", "hazmatrc");

    bFixed("unit_b", "");
    bFixed("occ_b", "");
    bFixed("ins_b", "");
    bFixed("tow_b", "");
    bFixed("frdir_b", "");
    bFixed("todir_b", "");
    bFixed("dam_b", "");
    bFixed("dams_b", "");
    // The fourth unit of the state's file is always a non-motorist.
    bFixed("type_b", "38");
    bFixed("speed_b", "");
    b("preca_b", "preca_d");
    bFixed("control_b", "");
    b("contc_b", "contc_d");
    bFixed("defect_b", "");
    for (int n = 1; n <= 4; ++n)
        f.push_back({QStringLiteral("soe_b%1").arg(n), QString(), QString(), true});
    bFixed("firsthe_b", "");
    bFixed("mosthe_b", "");
    b("action_b", "action_d");
    bFixed("ptoi_b", "");
    b("locnm_b", "locnm_d");
    bFixed("trktp_b", "");
    bFixed("trkcls_b", "");
    bFixed("hazmat_b", "");
    b("age_b", "age_d");
    b("sex_b", "sex_d");
    b("transpt_b", "transpt_d");
    bFixed("safe_b", "");
    bFixed("airbag_b", "");
    b("injury_b", "injury_d");
    b("cond_b", "cond_d");
    b("dui_b", "dui_d");
    return f;
}

} // namespace

const std::vector<SecondFormField>& secondFormFields()
{
    static const std::vector<SecondFormField> fields = build();
    return fields;
}

const QStringList& thirdUnitColumns()
{
    static const QStringList names = {QStringLiteral("unit_c"), QStringLiteral("type_c"), QStringLiteral("age_c")};
    return names;
}

const QStringList& fourthUnitColumns()
{
    static const QStringList names = [] {
        QStringList n;
        for (const SecondFormField& f : secondFormFields())
            if (f.unitB && !f.source.isEmpty())
                n << f.source;
        return n;
    }();
    return names;
}

} // namespace crashes
