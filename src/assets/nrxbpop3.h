#pragma once
// nrxbpop3: the sign record screen's lookup dispatcher, called on F5 (and F10) with the focused
// field's binding ("sign2.route_no").
//
//   sign2.sign_no                        the next sign number (series signnum; "Sign Number
//                                        File not found" without it)
//   sign2.legend, .mutcd2, .mutcd3       the legend list by code ("Sign Legend File not found")
//   sign2.type, .mattype, .back_color, .leg_color, .owner, .support, .manuf, .sign_class
//                                        the sign code list of each
//   sign2.route_no, .inter_rout, .tourrt the road sections by route
//   sign2.road_name, .inter_road         the road sections by road name
//   sign2.loccode                        by section code
//   sign2.fromloc                        by beginning location
//   sign2.subdiv                         the subdivisions
//   sign2.unit                           the townships
// Any other field: "Popup selection is not available for this field".

#include "forms/dispatcher.h"

namespace assets {

const forms::Dispatcher& nrxbpop3();

} // namespace assets
