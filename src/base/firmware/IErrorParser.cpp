/*
 * Defines the virtual destructor that lets parsers be deleted through the interface.
 */
#include "IErrorParser.h"

IErrorParser::~IErrorParser() = default;
