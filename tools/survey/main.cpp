/*
 * Passes the arguments after the program name on and returns the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "survey.h"

int main(int argc, char** argv) {
  return runSurvey(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
