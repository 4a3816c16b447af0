#pragma once
// getsleg2: a MUTCD code typed into the sign record screen fills the sign from the legend
// table as a pick in the legend list by code would (the dependent fields only where the sign
// has none yet, the description always). A code the legend table does not hold fills nothing
// and says so.

namespace forms {
struct LookupContext;
}

namespace assets {

// Fills the current sign2 record from the legend whose code is in its `legend`; false when
// there is none (or the legend table cannot be read), with a notice.
bool getsleg2(forms::LookupContext& context);

} // namespace assets
