#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kalvo::test
{
/** Names a table-driven case after its row's name field. */
struct RowName
{
    template <typename Row>
    std::string operator() (const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};
}
