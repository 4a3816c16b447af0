#pragma once
// A table's structural index as the data layer keeps it: the key functions that let the table
// layer keep every tag current, the tags a table the program creates gets from its declared
// orders, and the orders a table's own tags give.

#include "data/table_schema.h"
#include "dbf/table_file.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace data {

// Compiles every tag of a table's structural index with the expression language; a tag it
// cannot reproduce leaves the table read-only, the reason naming the tag.
dbf::TagKeySupplier tagKeySupplier();

// Opens a table whose structural index, when it has one, is kept current (see tagKeySupplier).
std::unique_ptr<dbf::TableFile> openTableFile(const std::filesystem::path& path, dbf::OpenMode mode = dbf::OpenMode::Shared,
                                              bool readOnly = false);

// The tags of a new table's structural index, one per declared order, named as the order in
// upper case. Throws DataError(Syntax) naming the table and order when an order cannot be a tag.
std::vector<dbf::TagDefinition> indexTagsOf(const TableSchema& schema);

// The orders of an open table: the declared ones, where the table's structural index has a tag
// of the same name (without regard to case) with that tag's key, FOR condition and direction,
// then the index's other tags. A tag whose expressions the language cannot read is left out.
std::vector<OrderDef> ordersWithTags(const std::vector<OrderDef>& declared, const dbf::TableFile& table);

} // namespace data
