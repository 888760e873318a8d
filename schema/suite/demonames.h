#pragma once
// Word lists the demo data draws names, places and comments from.
#include <array>

namespace hv::schema::demo {

inline constexpr std::array kLastNames = {
    "ABBOTT",   "ALVAREZ",  "ANDERSON", "BAKER",     "BARNES",   "BELL",     "BENNETT",  "BROOKS",   "BROWN",
    "BRYANT",   "BUTLER",   "CAMPBELL", "CARTER",    "CASTILLO", "CHAVEZ",   "CLARK",    "COLEMAN",  "COLLINS",
    "COOK",     "COOPER",   "CRUZ",     "D'ANGELO",  "DAVIS",    "DIAZ",     "EDWARDS",  "EVANS",    "FISHER",
    "FLORES",   "FOSTER",   "GARCIA",   "GOMEZ",     "GONZALES", "GRAHAM",   "GRAY",     "GREEN",    "GRIFFIN",
    "HALL",     "HAMILTON", "HARRIS",   "HAYES",     "HENDERSON", "HERNANDEZ", "HILL",    "HOWARD",   "HUGHES",
    "JACKSON",  "JAMES",    "JENKINS",  "JOHNSON",   "JONES",    "KELLY",    "KIM",      "KING",     "LEE",
    "LEWIS",    "LONG",     "LOPEZ",    "MARTIN",    "MARTINEZ", "MCCARTHY", "MILLER",   "MITCHELL", "MOORE",
    "MORGAN",   "MORRIS",   "MURPHY",   "MYERS",     "NELSON",   "NGUYEN",   "O'BRIEN",  "O'CONNOR", "ORTIZ",
    "PARKER",   "PATEL",    "PERRY",    "PETERSON",  "PHILLIPS", "PRICE",    "RAMIREZ",  "REED",     "REYES",
    "RICHARDSON", "RIVERA", "ROBERTS",  "ROBINSON",  "RODRIGUEZ", "ROGERS",  "ROSS",     "RUSSELL",  "SANCHEZ",
    "SANDERS",  "SCOTT",    "SMITH",    "SMITH-JONES", "STEWART", "SULLIVAN", "TAYLOR",  "THOMAS",   "THOMPSON",
    "TORRES",   "TURNER",   "WALKER",   "WARD",      "WASHINGTON", "WATSON", "WHITE",    "WILLIAMS", "WILSON",
    "WOOD",     "WRIGHT",   "YOUNG",    "ZIMMERMAN",
};

inline constexpr std::array kMaleNames = {
    "AARON",  "ADAM",   "ANDRE",   "ANTHONY", "BRANDON", "BRIAN",   "CARLOS",  "CHARLES", "CHRISTOPHER", "CODY",
    "DANIEL", "DAVID",  "DEREK",   "DONALD",  "DUSTIN",  "EDWARD",  "ERIC",    "ETHAN",   "FRANK",       "GARY",
    "GEORGE", "GREGORY", "JACOB",  "JAMES",   "JASON",   "JEFFREY", "JEREMY",  "JOHN",    "JONATHAN",    "JOSE",
    "JOSHUA", "JUAN",   "JUSTIN",  "KEVIN",   "KYLE",    "LARRY",   "LUIS",    "MARCUS",  "MARK",        "MATTHEW",
    "MICHAEL", "NATHAN", "PATRICK", "PAUL",   "RAYMOND", "RICHARD", "ROBERT",  "RYAN",    "SCOTT",       "STEVEN",
    "THOMAS", "TIMOTHY", "TRAVIS", "TYLER",   "WILLIAM", "ZACHARY",
};

inline constexpr std::array kFemaleNames = {
    "AMANDA",  "AMBER",    "AMY",     "ANGELA",  "ASHLEY",   "BRITTANY", "CARLA",    "CRYSTAL", "DANIELLE", "DEBORAH",
    "DIANA",   "ELIZABETH", "EMILY",  "ERICA",   "HEATHER",  "JASMINE",  "JENNIFER", "JESSICA", "JULIE",    "KAREN",
    "KATHERINE", "KAYLA",  "KIMBERLY", "LAURA",  "LINDA",    "LISA",     "MARIA",    "MARY",    "MEGAN",    "MELISSA",
    "MICHELLE", "MONICA",  "NICOLE",  "PATRICIA", "RACHEL",  "REBECCA",  "SAMANTHA", "SANDRA",  "SARAH",    "SHANNON",
    "STEPHANIE", "TAMMY",  "TANYA",   "TERESA",  "TIFFANY",  "VANESSA",  "VERONICA", "WENDY",
};

inline constexpr std::array kStreets = {
    "MAIN ST",     "OAK AVE",      "MAPLE DR",     "ELM ST",       "CEDAR LN",   "PINE ST",     "LAKEVIEW RD",
    "RIVER RD",    "HILLCREST DR", "CHURCH ST",    "MILL RD",      "PARK AVE",   "WASHINGTON ST", "LINCOLN AVE",
    "COUNTY RD 12", "STATE RTE 9", "WILLOW CT",    "SUNSET BLVD",  "HARBOR WAY", "QUARRY RD",
};

// City (at most 10 characters, as the movement rows keep it) and ZIP.
struct City {
  const char *name;
  const char *zip;
};
inline constexpr std::array kCities = {
    City{"HALVERN", "45710"}, City{"ASHBY", "45722"}, City{"MARLOW", "45731"},
    City{"KESTER", "45744"},  City{"BROOKFIELD", "45750"}, City{"TULLY", "45761"},
};

inline constexpr std::array kMoveComments = {
    "Restraints required",
    "Bring legal paperwork to court",
    "Inmate requested attorney present",
    "Keep separate from co-defendant during transport",
    "Medication to travel with inmate",
    "Per judge's order, hearing expected to last 30 minutes",
    "Wheelchair transport",
    "Interpreter (Spanish) requested",
    "Confirm with court clerk before departure",
    "Return by 1600 for count",
};

// Street names (nicknames) of persons, at most 20 characters.
inline constexpr std::array kStreetNames = {
    "ACE",    "BIG MIKE", "BONES",  "CHUCKY", "DIESEL", "DUKE",  "FAST EDDIE", "GHOST",  "HOOK",    "ICEMAN",
    "JOKER",  "KILO",     "LEFTY",  "LIL' MAN", "MOOSE", "NINE",  "PEANUT",     "RED",    "ROCK",    "SHORTY",
    "SLIM",   "SMOKEY",   "SPIDER", "TANK",   "TINY",   "T-BONE", "WHISPER",   "ZIGGY",
};

inline constexpr std::array kOfficerUnits = {"CORRECTIONS", "TRANSPORT", "BOOKING", "COURT SECURITY", "CLASSIFICATION"};

}  // namespace hv::schema::demo
